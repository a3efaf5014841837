import type { SeriesScope, ShiftStatus } from './types'

// User-visible names of shift states and series scopes.

/** Order of the status filter chips. */
export const SHIFT_STATUS_ORDER: readonly ShiftStatus[] = [
  'draft',
  'published',
  'in_progress',
  'completed',
  'missed',
  'cancelled',
]

export type StatusTone = 'grey' | 'blue' | 'amber' | 'green' | 'rose' | 'red'

const STATUS_LABELS: Record<ShiftStatus, string> = {
  draft: 'Draft',
  published: 'Published',
  in_progress: 'In progress',
  completed: 'Completed',
  missed: 'Missed',
  cancelled: 'Cancelled',
}

const STATUS_TONES: Record<ShiftStatus, StatusTone> = {
  draft: 'grey',
  published: 'blue',
  in_progress: 'amber',
  completed: 'green',
  missed: 'rose',
  cancelled: 'red',
}

function isKnownStatus(status: string): status is ShiftStatus {
  return Object.hasOwn(STATUS_LABELS, status)
}

/** An unknown value is shown as written. */
export function shiftStatusLabel(status: string): string {
  return isKnownStatus(status) ? STATUS_LABELS[status] : status
}

/** An unknown value takes the draft colours. */
export function shiftStatusTone(status: string): StatusTone {
  return isKnownStatus(status) ? STATUS_TONES[status] : 'grey'
}

export const SERIES_SCOPES: readonly { value: SeriesScope; label: string; description: string }[] = [
  { value: 'this_only', label: 'This shift only', description: 'Only this occurrence changes' },
  {
    value: 'this_and_future',
    label: 'This and following shifts',
    description: 'This occurrence and all future ones in the series',
  },
  { value: 'all_in_series', label: 'All shifts in series', description: 'Every occurrence in the series' },
]
