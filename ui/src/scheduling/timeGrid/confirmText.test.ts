import { describe, expect, it } from 'vitest'
import { addShiftTitle, blockTimeLine, updateShiftMessage } from './confirmText'
import { wall } from './testShifts'

// The device zone is pinned to America/New_York: its own times get no suffix.
describe('updateShiftMessage', () => {
  it.each([
    ['a move to another day', 'America/New_York', '2026-03-09 09:00', '2026-03-09 17:00', '2026-03-07 09:00', '2026-03-07 17:00',
      'Change this shift to Mon, Mar 9, 9:00am–5:00pm (was sat, mar 7, 9:00am–5:00pm).'],
    ['midnight and noon', 'America/New_York', '2026-03-02 00:00', '2026-03-02 12:00', '2026-03-02 00:15', '2026-03-02 12:30',
      'Change this shift to Mon, Mar 2, 12:00am–12:00pm (was mon, mar 2, 12:15am–12:30pm).'],
    ['an overnight shift', 'America/New_York', '2026-12-31 22:00', '2027-01-01 06:00', '2026-12-30 22:00', '2026-12-31 06:00',
      'Change this shift to Thu, Dec 31, 10:00pm–6:00am (was wed, dec 30, 10:00pm–6:00am).'],
    // The suffix follows the new start: Chicago is on daylight time again from 8 March.
    ['another zone, across its change', 'America/Chicago', '2026-03-09 09:00', '2026-03-09 17:00', '2026-03-06 09:00', '2026-03-06 17:00',
      'Change this shift to Mon, Mar 9, 9:00am–5:00pm CDT (was fri, mar 6, 9:00am–5:00pm).'],
    ['UTC on a New York device', 'UTC', '2026-03-02 14:30', '2026-03-02 15:45', '2026-03-02 14:00', '2026-03-02 15:45',
      'Change this shift to Mon, Mar 2, 2:30pm–3:45pm UTC (was mon, mar 2, 2:00pm–3:45pm).'],
  ])('%s', (_case, zone, newStart, newEnd, oldStart, oldEnd, message) => {
    expect(
      updateShiftMessage({ start: wall(newStart), end: wall(newEnd) }, { start: wall(oldStart), end: wall(oldEnd) }, zone),
    ).toBe(message)
  })
})

describe('blockTimeLine', () => {
  it.each([
    ['America/New_York', '2026-03-02 09:05', '2026-03-02 17:00', '9:05 AM – 5:00 PM'],
    ['America/Chicago', '2026-03-02 22:00', '2026-03-03 00:00', '10:00 PM – 12:00 AM CST'],
    ['America/Chicago', '2026-07-02 12:00', '2026-07-02 13:00', '12:00 PM – 1:00 PM CDT'],
  ])('%s %s', (zone, start, end, line) => {
    expect(blockTimeLine(wall(start), wall(end), zone)).toBe(line)
  })
})

describe('addShiftTitle', () => {
  it('names the day', () => {
    expect(addShiftTitle('Mar 9')).toBe('Add shift on Mar 9')
  })
})
