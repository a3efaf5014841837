import { serviceRequest } from '../../frame/serviceRequest'

// Clock events of one shift and the office's corrections to them. Instants
// are ISO-8601 UTC texts.

export interface ClockEvent {
  id: string
  staff_id: string
  staff_name: string
  /** `clock_in`, `break_start`, `break_end` or the clock-out type; only `clock_in` means "in". */
  event_type: string
  /** After any adjustment. */
  occurred_at: string
  is_adjusted: boolean
  /** As first recorded, before correction; null when unknown. */
  original_occurred_at: string | null
  adjusted_by_name: string | null
}

export interface ManualClockRequest {
  org_id: string
  staff_id: string
  /** Left out when the caller has no shift to attach the event to. */
  shift_id?: string
}

export const clockInByHand = (body: ManualClockRequest) => serviceRequest<unknown>('POST', '/api/clock-admin/in', body)

export const clockOutByHand = (body: ManualClockRequest) =>
  serviceRequest<unknown>('POST', '/api/clock-admin/out', body)

export const adjustClockEvent = (id: string, newTime: string) =>
  serviceRequest<unknown>('POST', `/api/clock-events/${id}/adjust`, { new_time: newTime })

export const deleteClockEvent = (id: string) => serviceRequest<unknown>('DELETE', `/api/clock-events/${id}`)
