import { serviceRequest } from '../frame/serviceRequest'
import { listLocations, type Location } from '../locations/api'

// Wrappers of the who's-in, clock-admin, missed-shift and lateness calls.
// Instants are ISO-8601 UTC texts.

export { clockInByHand, clockOutByHand, type ManualClockRequest } from '../scheduling/detail/clockApi'

/** One active staff member's presence. */
export interface WhosInEntry {
  staff_id: string
  full_name: string
  employment_type: string | null
  is_clocked_in: boolean
  on_break: boolean
  /** The last clock-in, whether or not the person is still in. */
  clocked_in_at: string | null
  /** Set when the clock-in came from the mobile app; null for one made by hand. */
  device_id: string | null
  location_name: string | null
  client_name: string | null
  /** The shift the presence belongs to. */
  shift_id: string | null
}

export const listWhosIn = () => serviceRequest<WhosInEntry[]>('GET', '/api/whos-in')

/** Only active locations are offered as a filter. */
export const listActiveLocations = async (): Promise<Location[]> =>
  (await listLocations()).filter((location) => location.active)

export type Resolution = 'pending' | 'unexcused' | 'excused' | 'worked'
/** A review outcome: every resolution but `pending`. */
export type Outcome = Exclude<Resolution, 'pending'>
/** What the list is filtered by; `all` asks for every resolution. */
export type ResolutionFilter = Resolution | 'all'

/** A staff member's flag for a shift they did not clock in to. */
export interface MissedShift {
  id: string
  shift_id: string
  staff_id: string
  staff_name: string
  start_at: string
  end_at: string
  /** IANA zone the shift is shown in. */
  timezone: string
  client_name: string | null
  location_name: string | null
  service_type_name: string | null
  flagged_at: string
  /** `manual` when an office user marked it; other values for the service's own flags. */
  source: string
  staff_responded_at: string | null
  staff_reason_code: string | null
  staff_reason: string | null
  /** Kept open to values a newer service may add. */
  resolution: Resolution | (string & {})
  resolution_note: string | null
  resolved_by_name: string | null
}

/** `pending` is the open flags now; the others count outcomes of the last 90 days. */
export interface MissedShiftSummary {
  pending: number
  unexcused: number
  excused: number
  worked: number
}

/** Someone not yet clocked in on a shift that has started. */
export interface LateArrival {
  shift_id: string
  staff_id: string
  staff_name: string
  minutes_late: number
  location_name: string | null
  client_name: string | null
}

export interface MissedShiftQuery {
  resolution?: ResolutionFilter
  /** Instants bounding the shifts' start. */
  from?: string
  to?: string
}

/**
 * `/api/no-shows` with its filters as form-encoded pairs in the order
 * resolution, from, to; empty ones are left out, and no `?` without any.
 */
export function missedShiftsPath(query: MissedShiftQuery = {}): string {
  const params = new URLSearchParams()
  for (const key of ['resolution', 'from', 'to'] as const) {
    const value = query[key]
    if (value !== undefined && value !== '') params.append(key, value)
  }
  const text = params.toString()
  return text === '' ? '/api/no-shows' : `/api/no-shows?${text}`
}

export const listMissedShifts = (query: MissedShiftQuery = {}) =>
  serviceRequest<MissedShift[]>('GET', missedShiftsPath(query))

export const getMissedShiftSummary = () => serviceRequest<MissedShiftSummary>('GET', '/api/no-shows/summary')

export const listLateArrivals = () => serviceRequest<LateArrival[]>('GET', '/api/attendance/late')

/** `note` is sent only when it holds more than blanks, and then trimmed. */
export function resolveBody(resolution: Outcome, note: string): { resolution: Outcome; note?: string } {
  const trimmed = note.trim()
  return trimmed === '' ? { resolution } : { resolution, note: trimmed }
}

export const resolveMissedShift = (id: string, resolution: Outcome, note: string) =>
  serviceRequest<unknown>('POST', `/api/no-shows/${id}/resolve`, resolveBody(resolution, note))

/** Deleting the flag puts the shift back to published. */
export const removeMissedShift = (id: string) => serviceRequest<unknown>('DELETE', `/api/no-shows/${id}`)
