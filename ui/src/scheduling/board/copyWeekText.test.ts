import { describe, expect, it } from 'vitest'
import { copyWeeks, copyWeekSummary } from './copyWeekText'

const result = (shifts_created: number, duplicates_skipped: number, assignments_copied: number, assignments_skipped: number) => ({
  shifts_created,
  duplicates_skipped,
  assignments_copied,
  assignments_skipped,
})

describe('copy weeks', () => {
  it.each([
    // A window starting on a Thursday copies the Thursday-to-Wednesday before it.
    [new Date(2026, 2, 5), '2026-02-26', '2026-03-05', 'Feb 26 – Mar 4', 'Mar 5 – Mar 11'],
    // Across the spring-forward change (8 March on this machine) the days stay whole days.
    [new Date(2026, 2, 9), '2026-03-02', '2026-03-09', 'Mar 2 – Mar 8', 'Mar 9 – Mar 15'],
    // Across the end of a year.
    [new Date(2026, 0, 3), '2025-12-27', '2026-01-03', 'Dec 27 – Jan 2', 'Jan 3 – Jan 9'],
  ])('week from %s', (weekStart, sourceStart, targetStart, sourceText, targetText) => {
    expect(copyWeeks(weekStart)).toEqual({ sourceStart, targetStart, sourceText, targetText })
  })
})

describe('copy result texts', () => {
  const REVIEW = 'Review the drafts, then publish to notify staff.'
  it.each([
    [result(0, 0, 0, 0), '0', ' shifts copied as drafts into Mar 9 – Mar 15.', [REVIEW]],
    [result(1, 0, 0, 0), '1', ' shift copied as drafts into Mar 9 – Mar 15.', [REVIEW]],
    [
      result(0, 4, 0, 0),
      '0',
      ' shifts copied as drafts into Mar 9 – Mar 15.',
      ['4 skipped — an identical shift already exists in this week.', REVIEW],
    ],
    [
      result(5, 1, 1, 1),
      '5',
      ' shifts copied as drafts into Mar 9 – Mar 15.',
      [
        '1 skipped — an identical shift already exists in this week.',
        '1 staff assignment carried over.',
        '1 assignment dropped (inactive, on approved time off, or already booked) — those shifts need someone.',
        REVIEW,
      ],
    ],
    [
      result(12, 0, 9, 3),
      '12',
      ' shifts copied as drafts into Mar 9 – Mar 15.',
      [
        '9 staff assignments carried over.',
        '3 assignments dropped (inactive, on approved time off, or already booked) — those shifts need someone.',
        REVIEW,
      ],
    ],
  ])('%j', (counts, count, headlineRest, lines) => {
    expect(copyWeekSummary(counts, 'Mar 9 – Mar 15')).toEqual({ count, headlineRest, lines })
  })
})
