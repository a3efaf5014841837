import { describe, expect, it } from 'vitest'
import { dateRangeQuery } from './dateRangeQuery'

describe('dateRangeQuery', () => {
  it.each([
    ['2026-03-08T05:00:00.000Z', '2026-03-15T04:59:59.999Z', '?from=2026-03-08T05%3A00%3A00.000Z&to=2026-03-15T04%3A59%3A59.999Z'],
    ['a b&c=d', "x/y?z#!~*'()", "?from=a%20b%26c%3Dd&to=x%2Fy%3Fz%23!~*'()"],
    ['é', '+', '?from=%C3%A9&to=%2B'],
    ['', '', '?from=&to='],
  ])('(%j, %j) → %j', (from, to, expected) => {
    expect(dateRangeQuery(from, to)).toBe(expected)
  })
})
