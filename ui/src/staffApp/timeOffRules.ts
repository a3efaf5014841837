import { isCalendarDate } from './dates'
import type { TimeOffRequest } from './types'

// Checks made before a time-off request is sent. The service applies the same
// rules in the organisation's zone and has the last word.

export interface TimeOffDraft {
  kind: string
  startDate: string
  endDate: string
}

const BLOCKING = new Set(['pending', 'approved'])

/** The first problem with the draft, or null. `today` is "yyyy-MM-dd" in the organisation's zone. */
export function timeOffProblem(draft: TimeOffDraft, today: string, existing: readonly TimeOffRequest[]): string | null {
  if (draft.kind === '') return 'Choose the kind of time off.'
  if (!isCalendarDate(draft.startDate)) return 'Choose the first day.'
  if (!isCalendarDate(draft.endDate)) return 'Choose the last day.'
  if (draft.endDate < draft.startDate) return "The last day can't be before the first day."
  if (draft.startDate < today) return "Time off can't start in the past."
  const clash = existing.find(
    (r) => BLOCKING.has(r.status) && r.start_date <= draft.endDate && draft.startDate <= r.end_date,
  )
  if (clash) return 'These days overlap a request you already have.'
  return null
}

/** A pending request, or an approved one that has not started yet. */
export function canWithdrawTimeOff(request: Pick<TimeOffRequest, 'status' | 'start_date'>, today: string): boolean {
  if (request.status === 'pending') return true
  return request.status === 'approved' && request.start_date > today
}
