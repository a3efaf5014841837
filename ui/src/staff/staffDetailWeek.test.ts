import { describe, expect, it } from 'vitest'
import { moveWindow, windowDays, windowLabel, windowRange, windowStartFor } from './staffDetailWeek'

// The test machine's zone is America/New_York (see vitest.config.ts).

describe('detail page week window', () => {
  it('starts on the device-local date, whatever the UTC date is', () => {
    // 23:30 on Wednesday in New York is already Thursday in UTC.
    expect(windowStartFor(new Date('2026-03-05T04:30:00.000Z'))).toBe('2026-03-04')
  })

  it('shows seven days from a Wednesday to the next Tuesday, across a month end', () => {
    expect(windowDays('2026-03-04')).toEqual([
      '2026-03-04',
      '2026-03-05',
      '2026-03-06',
      '2026-03-07',
      '2026-03-08',
      '2026-03-09',
      '2026-03-10',
    ])
    expect(windowDays('2026-02-25').at(-1)).toBe('2026-03-03')
  })

  it.each([
    ['2026-03-04', 1, '2026-03-11'],
    ['2026-03-04', -1, '2026-02-25'],
    ['2026-12-29', 1, '2027-01-05'],
    // The spring-forward Sunday does not drift the window by an hour into another date.
    ['2026-03-05', 1, '2026-03-12'],
  ])('moves %s by %i week(s) to %s', (start, weeks, expected) => {
    expect(moveWindow(start, weeks)).toBe(expected)
  })

  it.each([
    // A plain week: both ends at 05:00 UTC (EST).
    ['2026-02-04', '2026-02-04T05:00:00.000Z', '2026-02-11T05:00:00.000Z'],
    // Spring forward on Mar 8: the window is 167 hours long and ends at 04:00 UTC (EDT).
    ['2026-03-04', '2026-03-04T05:00:00.000Z', '2026-03-11T04:00:00.000Z'],
    // Fall back on Nov 1.
    ['2026-10-29', '2026-10-29T04:00:00.000Z', '2026-11-05T05:00:00.000Z'],
  ])('requests %s as the two device midnights %s … %s', (start, from, to) => {
    expect(windowRange(start)).toEqual({ from, to })
  })

  it.each([
    ['2026-03-04', 'Mar 4 – Mar 10, 2026'],
    ['2026-02-25', 'Feb 25 – Mar 3, 2026'],
    // The year is the last day's.
    ['2026-12-29', 'Dec 29 – Jan 4, 2027'],
  ])('labels %s as "%s"', (start, label) => {
    expect(windowLabel(start)).toBe(label)
  })
})
