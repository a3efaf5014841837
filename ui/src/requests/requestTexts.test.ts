import { describe, expect, it } from 'vitest'
import {
  conflictNotice,
  conflictsCellText,
  emptyText,
  nameInitial,
  shiftDateText,
  shiftTimeText,
  shownCountText,
  submittedText,
  timeOffDatesText,
} from './requestTexts'

// The machine zone is New York (vitest.config.ts).

describe('counts and empty states', () => {
  it.each([
    ['swaps', 0, '0 requests'],
    ['swaps', 1, '1 request'],
    ['timeOff', 2, '2 requests'],
    ['claims', 1, '1 claim'],
    ['claims', 3, '3 claims'],
  ] as const)('%s with %i shown reads "%s"', (kind, n, text) => {
    expect(shownCountText(kind, n)).toBe(text)
  })

  it.each([
    ['swaps', true, 'No swap requests found', 'Nothing pending your approval.'],
    ['swaps', false, 'No swap requests found', 'Try adjusting the filter.'],
    [
      'claims',
      true,
      'No open-shift claims found',
      'Nothing pending your approval. Flag a shift \u201cOpen for pickup\u201d to let staff claim it.',
    ],
    ['claims', false, 'No open-shift claims found', 'Try adjusting the filter.'],
    [
      'timeOff',
      true,
      'No time-off requests found',
      'Nothing pending your approval. Staff request time off from the mobile app.',
    ],
    ['timeOff', false, 'No time-off requests found', 'Try adjusting the filter.'],
  ] as const)('%s on the default chip %s', (kind, onDefault, title, hint) => {
    expect(emptyText(kind, onDefault)).toEqual({ title, hint })
  })
})

describe('time-off conflicts', () => {
  it.each([
    [0, null],
    [1, 'Approved \u2014 heads up: 1 shift is still assigned to this person inside the range. Reassign or cancel them from the Schedule.'],
    [2, 'Approved \u2014 heads up: 2 shifts are still assigned to this person inside the range. Reassign or cancel them from the Schedule.'],
  ])('approval over %i shifts', (n, text) => {
    expect(conflictNotice(n)).toBe(text)
  })

  it.each([
    [0, '\u2014'],
    [1, '1 shift assigned'],
    [3, '3 shifts assigned'],
  ])('cell for %i', (n, text) => {
    expect(conflictsCellText(n)).toBe(text)
  })
})

describe('dates', () => {
  it.each([
    ['2026-03-02', '2026-03-02', 'Mon 2 Mar'],
    ['2026-03-02', '2026-03-06', 'Mon 2 Mar \u2013 Fri 6 Mar'],
    // The day the device's clocks go forward, and a year boundary: still the same calendar days.
    ['2026-03-08', '2026-03-08', 'Sun 8 Mar'],
    ['2026-12-31', '2027-01-01', 'Thu 31 Dec \u2013 Fri 1 Jan'],
    ['not-a-date', 'not-a-date', 'not-a-date'],
  ])('time off %s to %s reads "%s"', (start, end, text) => {
    expect(timeOffDatesText(start, end)).toBe(text)
  })

  it.each([
    // 02:00 UTC on the 3rd is still the 2nd in New York, already the 3rd in London.
    ['America/New_York', 'Mon 2 Mar', '9:00 PM \u2013 11:00 PM'],
    ['Europe/London', 'Tue 3 Mar', '2:00 AM \u2013 4:00 AM GMT'],
    ['Australia/Sydney', 'Tue 3 Mar', '1:00 PM \u2013 3:00 PM GMT+11'],
  ])('a shift in %s', (zone, date, times) => {
    const start = '2026-03-03T02:00:00.000Z'
    const end = '2026-03-03T04:00:00.000Z'
    expect(shiftDateText(start, zone)).toBe(date)
    expect(shiftTimeText(start, end, zone)).toBe(times)
  })

  it.each([
    ['2026-03-02T11:30:00.000Z', 'about 1 hour ago'],
    ['2026-02-28T12:00:00.000Z', '2 days ago'],
    ['garbage', '\u2014'],
  ])('submitted %s reads "%s"', (createdAt, text) => {
    expect(submittedText(createdAt, Date.parse('2026-03-02T12:30:00.000Z'))).toBe(text)
  })
})

describe('initials', () => {
  it.each([
    ['ann lee', 'A'],
    ['  Émile', 'É'],
    ['', ''],
    [null, ''],
  ])('%s → "%s"', (name, initial) => {
    expect(nameInitial(name)).toBe(initial)
  })
})
