import { addDays, format } from 'date-fns'
import type { CopyWeekResult } from '../types'

// Weeks and texts of "Copy last week". The target week is the board's window
// (seven days from its first day, any weekday); the source is the seven days
// before it. Dates are device-local calendar days.

export interface CopyWeeks {
  /** "yyyy-MM-dd" of the source week's first day, as sent. */
  sourceStart: string
  /** "yyyy-MM-dd" of the target week's first day, as sent. */
  targetStart: string
  /** "MMM d – MMM d" of the source week. */
  sourceText: string
  /** "MMM d – MMM d" of the target week. */
  targetText: string
}

/** `weekStart` is the board's first day, a device-local midnight. */
export function copyWeeks(weekStart: Date): CopyWeeks {
  const source = addDays(weekStart, -7)
  return {
    sourceStart: format(source, 'yyyy-MM-dd'),
    targetStart: format(weekStart, 'yyyy-MM-dd'),
    sourceText: weekText(source),
    targetText: weekText(weekStart),
  }
}

function weekText(first: Date): string {
  return `${format(first, 'MMM d')} – ${format(addDays(first, 6), 'MMM d')}`
}

export const COPY_WEEK_FAILED = 'Failed to copy week'

export interface CopyWeekSummary {
  /** Shown in bold at the start of the headline. */
  count: string
  /** The rest of the headline after the count. */
  headlineRest: string
  /** The list under the headline, in order; always ends with the review reminder. */
  lines: string[]
}

/** "s" unless the count is 1. */
function plural(count: number): string {
  return count === 1 ? '' : 's'
}

export function copyWeekSummary(result: CopyWeekResult, targetText: string): CopyWeekSummary {
  const lines: string[] = []
  if (result.duplicates_skipped > 0) {
    lines.push(`${result.duplicates_skipped} skipped — an identical shift already exists in this week.`)
  }
  if (result.assignments_copied > 0) {
    lines.push(`${result.assignments_copied} staff assignment${plural(result.assignments_copied)} carried over.`)
  }
  if (result.assignments_skipped > 0) {
    lines.push(
      `${result.assignments_skipped} assignment${plural(result.assignments_skipped)} dropped ` +
        '(inactive, on approved time off, or already booked) — those shifts need someone.',
    )
  }
  lines.push('Review the drafts, then publish to notify staff.')
  return {
    count: String(result.shifts_created),
    headlineRest: ` shift${plural(result.shifts_created)} copied as drafts into ${targetText}.`,
    lines,
  }
}
