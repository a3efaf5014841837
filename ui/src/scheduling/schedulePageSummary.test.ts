import { describe, expect, it } from 'vitest'
import { assignedNames, staffIdsOf, summaryTimeText } from './schedulePageSummary'

// The machine zone is America/New_York (vitest.config.ts).

describe('summaryTimeText', () => {
  it.each([
    ['same day on the device clock', '2026-03-05T14:00:00.000Z', '2026-03-05T22:00:00.000Z', 'America/New_York', 'Thu, Mar 5, 9:00am–5:00pm'],
    ['overnight', '2026-03-06T03:00:00.000Z', '2026-03-06T11:00:00.000Z', 'America/New_York', 'Thu, Mar 5, 10:00pm – Fri, Mar 6, 6:00am'],
    ['another zone carries its name', '2026-03-05T14:00:00.000Z', '2026-03-05T22:00:00.000Z', 'America/Chicago', 'Thu, Mar 5, 8:00am–4:00pm CST'],
    ['the date is the zone’s, not the device’s', '2026-03-05T23:30:00.000Z', '2026-03-06T02:00:00.000Z', 'Australia/Sydney', 'Fri, Mar 6, 10:30am–1:00pm GMT+11'],
  ])('%s', (_name, start_at, end_at, zone, text) => {
    expect(summaryTimeText({ start_at, end_at }, zone)).toBe(text)
  })
})

describe('assigned staff', () => {
  const rows = [
    { shift_id: 's1', staff_id: 'b' },
    { shift_id: 's2', staff_id: 'a' },
    { shift_id: 's1', staff_id: 'x' },
    { shift_id: 's1', staff_id: 'a' },
  ]
  it('keeps the rows of one shift in order and leaves out ids without a name', () => {
    const ids = staffIdsOf('s1', rows)
    expect(ids).toEqual(['b', 'x', 'a'])
    expect(assignedNames(ids, new Map([['a', 'Ann Lee'], ['b', 'Bo Diaz'], ['x', '']]))).toEqual(['Bo Diaz', 'Ann Lee'])
  })
})
