import { describe, expect, it } from 'vitest'
import { codeDigits, isCompleteCode } from './codeInput'
import { orgIdFromToken } from './orgIdFromToken'
import { verifyLink } from './verifyLink'

describe('codeDigits', () => {
  it.each([
    ['123456', '123456'],
    ['12-34 56', '123456'],
    ['a1b2c3d4e5f6', '123456'],
    ['1234567890', '123456'],
    ['  98 76 ', '9876'],
    ['abc', ''],
    ['１２３', ''],
  ])('%j → %j', (typed, kept) => {
    expect(codeDigits(typed)).toBe(kept)
  })

  it.each([
    ['123456', true],
    ['12345', false],
    ['', false],
  ])('isCompleteCode(%j) = %s', (code, complete) => {
    expect(isCompleteCode(code)).toBe(complete)
  })
})

describe('verifyLink', () => {
  it.each([
    ['ann@example.com', '/signup?verify=ann%40example.com'],
    ['a+b@x.io', '/signup?verify=a%2Bb%40x.io'],
    ["o'neil (work)@x.io", "/signup?verify=o'neil%20(work)%40x.io"],
    ['', '/signup?verify='],
  ])('%j → %j', (email, link) => {
    expect(verifyLink(email)).toBe(link)
  })
})

function token(payload: string): string {
  return `eyJhbGciOiJIUzI1NiJ9.${payload}.sig`
}

describe('orgIdFromToken', () => {
  it.each([
    // {"org_id":"acme-1"}
    ['plain payload', token('eyJvcmdfaWQiOiJhY21lLTEifQ'), 'acme-1'],
    // {"org_id":"x>>?"} — base64url with "-" and "_" where base64 has "+" and "/"
    ['payload with "-" and "_"', token('eyJvcmdfaWQiOiJ4Pj4_In0'), 'x>>?'],
    // {"org_id":"ñ~~"} — multi-byte UTF-8 and a "-" in base64url
    ['UTF-8 payload', token('eyJvcmdfaWQiOiLDsX5-In0'), 'ñ~~'],
    // {"sub":"u"}
    ['no org_id claim', token('eyJzdWIiOiJ1In0'), null],
  ])('%s', (_case, jwt, orgId) => {
    expect(orgIdFromToken(jwt)).toBe(orgId)
  })

  it.each([
    ['no payload segment', 'abc'],
    ['payload not JSON', token('bm90IGpzb24')],
    ['payload JSON null', token('bnVsbA')],
  ])('%s throws', (_case, jwt) => {
    expect(() => orgIdFromToken(jwt)).toThrow()
  })
})
