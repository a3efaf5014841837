import { describe, expect, it } from 'vitest'
import { bulkResultLine, checkBulkAdjustment, type BulkAdjustmentInput } from './bulkAdjustment'

const valid: BulkAdjustmentInput = { skillId: 'sk1', amount: '2.5', effectiveDate: '2025-03-01' }

describe('checkBulkAdjustment', () => {
  it.each([
    ['no skill (reported before a bad amount and a missing date)', { skillId: '', amount: '', effectiveDate: '' }, 'Select a skill'],
    ['empty amount', { ...valid, amount: '' }, 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
    ['zero', { ...valid, amount: '0' }, 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
    ['zero with decimals', { ...valid, amount: '-0.00' }, 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
    ['not a number (reported before a missing date)', { ...valid, amount: 'abc', effectiveDate: '' }, 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
    ['no date', { ...valid, effectiveDate: '' }, 'Effective date is required'],
  ])('%s → %s', (_case, input, error) => {
    expect(checkBulkAdjustment(input)).toEqual({ ok: false, error })
  })

  it.each([
    ['2.5', 2.5],
    ['-0.5', -0.5],
    ['-1', -1],
  ])('amount %s is sent as delta %s', (amount, delta) => {
    expect(checkBulkAdjustment({ ...valid, amount })).toEqual({
      ok: true,
      body: { skill_id: 'sk1', delta, effective_date: '2025-03-01' },
    })
  })
})

describe('bulkResultLine', () => {
  it.each([
    [2.5, 3, '+$2.50 applied to 3 staff members'],
    [-1, 1, '$-1.00 applied to 1 staff member'],
    [-0.5, 2, '$-0.50 applied to 2 staff members'],
    [0.1, 1, '+$0.10 applied to 1 staff member'],
    [5, 0, 'No staff found with an existing rate for that skill'],
  ])('delta %s for %s staff → %s', (delta, updated, line) => {
    expect(bulkResultLine(delta, updated)).toBe(line)
  })
})
