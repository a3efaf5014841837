import { serviceRequest } from '../frame/serviceRequest'
import type { ShiftClaim } from '../scheduling/detail/claimsApi'

// Thin wrappers for the three kinds of staff request. Claim decisions are the
// shift detail panel's wrappers, re-exported so this page decides claims the
// same way.
export { approveClaim, declineClaim } from '../scheduling/detail/claimsApi'

/** A staff member's offer to hand a shift to a colleague. Instants are UTC; `timezone` is the shift's zone. */
export interface SwapRequest {
  id: string
  status: string
  /** Who gives the shift away. */
  requester_name: string
  /** The colleague asked to cover; null when nobody is named. */
  target_name: string | null
  shift_start_at: string
  shift_end_at: string
  timezone: string | null
  location_name: string | null
  service_type_name: string | null
  service_type_color: string | null
  note: string | null
  created_at: string
}

/** A claim on an open shift, with the facts of the shift it is for. */
export interface ClaimRow extends ShiftClaim {
  start_at: string
  end_at: string
  timezone: string | null
  location_name: string | null
  service_type_name: string | null
  service_type_color: string | null
  created_at: string
}

/** Whole days away; the dates are calendar dates ("yyyy-MM-dd"), not instants. */
export interface TimeOffRequest {
  id: string
  staff_name: string
  kind: string
  reason: string | null
  start_date: string
  end_date: string
  /** Shifts still assigned to the person inside the range. */
  conflicting_shift_count: number
  status: string
  created_at: string
}

/** Shifts an approval left assigned inside the approved range; only their number is read. */
export interface TimeOffApproval {
  conflicting_shifts: unknown[]
}

export const listSwapRequests = () => serviceRequest<SwapRequest[]>('GET', '/api/swap-requests')

/** Final step: moves the shift from the requester to the covering colleague. */
export const approveSwap = (id: string) => serviceRequest<unknown>('POST', `/api/swap-requests/${id}/approve`)

export const rejectSwap = (id: string) => serviceRequest<unknown>('POST', `/api/swap-requests/${id}/reject`)

/** Every claim, whatever its status (the page filters them itself). */
export const listClaims = () => serviceRequest<ClaimRow[]>('GET', '/api/claims')

/** Every time-off request, whatever its status. */
export const listTimeOff = () => serviceRequest<TimeOffRequest[]>('GET', '/api/time-off')

/** The page has no field for the manager's note; it always sends null. */
export const approveTimeOff = (id: string) =>
  serviceRequest<TimeOffApproval>('POST', `/api/time-off/${id}/approve`, { manager_note: null })

export const declineTimeOff = (id: string) =>
  serviceRequest<unknown>('POST', `/api/time-off/${id}/decline`, { manager_note: null })
