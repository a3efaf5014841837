import { describe, expect, it } from 'vitest'
import { isTokenError } from './isTokenError'

describe('isTokenError', () => {
  it.each([
    ['ExpiredSignature', true],
    ['jwt error: expiredsignature', true],
    ['InvalidSignature on token', true],
    ['INVALIDTOKEN', true],
    ['the invalid token was refused', true],
    ['Missing Token', true],
    ['401 Unauthorized', true],
    ['UNAUTHORISED request', true],
    ['unauthor', true],
    ['Apple Intelligence is unavailable on this device', false],
    ['invalid-token', false],
    ['token expired', false],
    ['', false],
  ])('%j → %s', (text, expected) => {
    expect(isTokenError(text)).toBe(expected)
  })
})
