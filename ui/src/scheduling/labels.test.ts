import { describe, expect, it } from 'vitest'
import { SHIFT_STATUS_ORDER, shiftStatusLabel, shiftStatusTone } from './labels'

describe('shift status names', () => {
  it.each([
    ['draft', 'Draft', 'grey'],
    ['published', 'Published', 'blue'],
    ['in_progress', 'In progress', 'amber'],
    ['completed', 'Completed', 'green'],
    ['missed', 'Missed', 'rose'],
    ['cancelled', 'Cancelled', 'red'],
    // Unknown values show as written, in draft colours.
    ['on_hold', 'on_hold', 'grey'],
    ['toString', 'toString', 'grey'],
  ])('%s', (status, label, tone) => {
    expect(shiftStatusLabel(status)).toBe(label)
    expect(shiftStatusTone(status)).toBe(tone)
  })

  it('orders the filter chips', () => {
    expect(SHIFT_STATUS_ORDER).toEqual(['draft', 'published', 'in_progress', 'completed', 'missed', 'cancelled'])
  })
})
