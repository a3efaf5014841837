import { serviceRequest } from '../../frame/serviceRequest'

// Open-shift claims as the detail panel reads and decides them. The panel only
// ever asks for pending ones and keeps those of its own shift.

export interface ShiftClaim {
  id: string
  shift_id: string
  staff_name: string
  status: string
  note: string | null
  /** Advisory: the claimed time is outside the staff member's availability. */
  outside_availability: boolean
  /** Advisory: taking the shift would pass the weekly hours limit. */
  would_exceed_weekly_limit: boolean
}

export const listPendingClaims = () => serviceRequest<ShiftClaim[]>('GET', '/api/claims?status=pending')

/** Assigns the claimant; the service declines the other pending claims on the shift. */
export const approveClaim = (id: string) => serviceRequest<unknown>('POST', `/api/claims/${id}/approve`)

export const declineClaim = (id: string) => serviceRequest<unknown>('POST', `/api/claims/${id}/decline`)
