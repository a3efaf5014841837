import { shiftStatusTone, type StatusTone } from '../labels'
import type { Shift } from '../types'

// What a block shows and allows, by the shift's status.

/** Completed and cancelled shifts are drawn but never move. */
export function isLocked(status: string): boolean {
  return status === 'completed' || status === 'cancelled'
}

/** An unknown status takes the draft colours. */
export function blockTone(status: string): StatusTone {
  return shiftStatusTone(status)
}

const STATUS_LINES: Record<string, string> = {
  in_progress: '● In progress',
  completed: '✓ Completed',
  missed: '⚠ Missed',
}

/** The status line under the times, or null for statuses that have none. */
export function blockStatusLine(status: string): string | null {
  return Object.hasOwn(STATUS_LINES, status) ? (STATUS_LINES[status] ?? null) : null
}

export const RECURRING_LINE = '↻ Recurring'

export function isRecurring(shift: Shift): boolean {
  return shift.series_id !== null
}
