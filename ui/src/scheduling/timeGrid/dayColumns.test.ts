import { describe, expect, it } from 'vitest'
import type { Shift } from '../types'
import { itemsByDay, type Proposal } from './dayColumns'
import { testShift, wall } from './testShifts'

// The device zone is pinned to America/New_York by the test set-up.
const ZONES: Record<string, string> = { tokyo: 'Asia/Tokyo', chicago: 'America/Chicago', utc: 'UTC' }
const zoneOf = (shift: Shift) => (shift.location_id === null ? 'America/New_York' : (ZONES[shift.location_id] ?? 'UTC'))

const DAYS = ['2026-03-01', '2026-03-02', '2026-03-03']

function columnIds(shifts: Shift[], proposal: Proposal | null = null): string[][] {
  return itemsByDay(DAYS, shifts, zoneOf, proposal).map((column) => column.map((item) => item.shift.id))
}

describe('itemsByDay', () => {
  it.each([
    // 04:30Z on Mar 2 is still 23:30 on Mar 1 in New York.
    ['late evening in New York', null, '2026-03-02T04:30:00.000Z', [['a'], [], []]],
    ['the same instant in UTC', 'utc', '2026-03-02T04:30:00.000Z', [[], ['a'], []]],
    // 16:00Z on Mar 2 is 01:00 on Mar 3 in Tokyo, though Mar 2 on the device.
    ['early morning in Tokyo', 'tokyo', '2026-03-02T16:00:00.000Z', [[], [], ['a']]],
    ['before the shown days', null, '2026-02-28T15:00:00.000Z', [[], [], []]],
    ['after the shown days', null, '2026-03-04T15:00:00.000Z', [[], [], []]],
  ])('%s', (_case, location, startAt, expected) => {
    const shift = testShift({ id: 'a', location_id: location, start_at: startAt, end_at: '2026-03-05T00:00:00.000Z' })
    expect(columnIds([shift])).toEqual(expected)
  })

  it('orders a column by each shift’s own wall-clock start, whatever the input order', () => {
    const shifts = [
      testShift({ id: 'ny-10', start_at: '2026-03-02T15:00:00.000Z', end_at: '2026-03-02T16:00:00.000Z' }),
      // The same instant is 09:00 in Chicago.
      testShift({ id: 'chi-9', location_id: 'chicago', start_at: '2026-03-02T15:00:00.000Z', end_at: '2026-03-02T16:00:00.000Z' }),
      testShift({ id: 'ny-8', start_at: '2026-03-02T13:00:00.000Z', end_at: '2026-03-02T14:00:00.000Z' }),
    ]
    expect(columnIds(shifts)[1]).toEqual(['ny-8', 'chi-9', 'ny-10'])
  })

  it('draws a dragged shift in the column and at the times of its proposal', () => {
    const shift = testShift({ id: 'a', start_at: '2026-03-01T14:00:00.000Z', end_at: '2026-03-01T15:00:00.000Z' })
    const proposal = { shiftId: 'a', start: wall('2026-03-03 11:00'), end: wall('2026-03-03 12:00') }
    const columns = itemsByDay(DAYS, [shift], zoneOf, proposal)
    expect(columns.map((c) => c.length)).toEqual([0, 0, 1])
    expect(columns[2]?.[0]?.start).toEqual(proposal.start)
    // A proposal for another shift changes nothing.
    expect(columnIds([shift], { ...proposal, shiftId: 'b' })).toEqual([['a'], [], []])
  })
})
