import { expect, it } from 'vitest'
import { formatDollars, formatUsdPerHour } from './money'

it.each([
  [2.5, '$2.50', '$2.50/hr'],
  [-1, '$-1.00', '-$1.00/hr'],
  [1234.5, '$1234.50', '$1,234.50/hr'],
  [0, '$0.00', '$0.00/hr'],
])('%s → %s and %s', (amount, dollars, perHour) => {
  expect(formatDollars(amount)).toBe(dollars)
  expect(formatUsdPerHour(amount)).toBe(perHour)
})
