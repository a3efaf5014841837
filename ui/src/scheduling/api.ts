import { dateRangeQuery } from '../frame/dateRangeQuery'
import { serviceRequest } from '../frame/serviceRequest'
import type {
  ApprovalRequest,
  AssignResult,
  BackgroundJob,
  CancelOrDeleteRequest,
  CopyWeekRequest,
  CopyWeekResult,
  NewShiftRequest,
  NoShowRequest,
  PickupState,
  RangeAssignment,
  RangeSegment,
  SeriesCreated,
  SeriesRequest,
  SeriesScope,
  Shift,
  ShiftAssignment,
  ShiftDetailRow,
  ShiftSegment,
  ShiftUpdate,
  StaffRecommendation,
} from './types'

// Every schedule call of the service. Ranges are instants (`from`, `to`) of
// device-local day boundaries chosen by the caller. Path ids are opaque
// service ids and are inserted as they are. List calls carry no organisation:
// the service takes it from the token.

export const listShifts = (from: string, to: string) =>
  serviceRequest<Shift[]>('GET', `/api/shifts${dateRangeQuery(from, to)}`)

export const listShiftDetails = (from: string, to: string) =>
  serviceRequest<ShiftDetailRow[]>('GET', `/api/shifts/details${dateRangeQuery(from, to)}`)

export const getShift = (id: string) => serviceRequest<Shift>('GET', `/api/shifts/${id}`)

export const listShiftsForStaff = (staffId: string, from: string, to: string) =>
  serviceRequest<Shift[]>('GET', `/api/shifts/for-staff/${staffId}${dateRangeQuery(from, to)}`)

export const listShiftsForClient = (clientId: string, from: string, to: string) =>
  serviceRequest<Shift[]>('GET', `/api/shifts/for-client/${clientId}${dateRangeQuery(from, to)}`)

export const createShift = (body: NewShiftRequest) => serviceRequest<Shift>('POST', '/api/shifts', body)

/** Occurrences are generated in the background; watch the returned job. */
export const createSeries = (body: SeriesRequest) => serviceRequest<SeriesCreated>('POST', '/api/series', body)

export const getJob = (jobId: string) => serviceRequest<BackgroundJob>('GET', `/api/jobs/${jobId}`)

export const updateShift = (id: string, body: ShiftUpdate) =>
  serviceRequest<unknown>('PUT', `/api/shifts/${id}`, body)

/** Cancels (kept, status cancelled) unless `mode` is `delete`. The body travels with the DELETE. */
export const cancelOrDeleteShift = (
  id: string,
  scope: SeriesScope,
  reason: string | null,
  mode: CancelOrDeleteRequest['mode'] = 'cancel',
) => serviceRequest<unknown>('DELETE', `/api/shifts/${id}`, { scope, reason, mode } satisfies CancelOrDeleteRequest)

export const publishShift = (id: string, scope: SeriesScope = 'this_only') =>
  serviceRequest<unknown>('POST', `/api/shifts/${id}/publish`, { scope })

/** Resolves to the pickup state now in force. */
export const setOpenForPickup = (id: string, open: boolean) =>
  serviceRequest<PickupState>('POST', `/api/shifts/${id}/open-for-pickup`, { open })

export const approveShifts = (body: ApprovalRequest) => serviceRequest<unknown>('POST', '/api/shifts/approve', body)

/** CSV text, not JSON; callers save it as a file. */
export const exportShiftsCsv = (shiftIds: string[]) =>
  serviceRequest<string>('POST', '/api/shifts/export', { shift_ids: shiftIds })

export const copyWeek = (body: CopyWeekRequest) =>
  serviceRequest<CopyWeekResult>('POST', '/api/shifts/copy-week', body)

export const listShiftAssignments = (id: string) =>
  serviceRequest<ShiftAssignment[]>('GET', `/api/shifts/${id}/assignments`)

export const listAssignmentsInRange = (from: string, to: string) =>
  serviceRequest<RangeAssignment[]>('GET', `/api/shifts/assignments${dateRangeQuery(from, to)}`)

/** Without a scope the member is left out and the service's default applies. */
export const assignStaff = (id: string, staffId: string, scope?: SeriesScope) =>
  serviceRequest<AssignResult>(
    'POST',
    `/api/shifts/${id}/assignments`,
    scope === undefined ? { staff_id: staffId } : { staff_id: staffId, scope },
  )

/** Names the staff member, not the assignment row; no query string without a scope. */
export const unassignStaff = (id: string, staffId: string, scope?: SeriesScope) =>
  serviceRequest<unknown>(
    'DELETE',
    `/api/shifts/${id}/assignments/${staffId}${scope === undefined ? '' : `?scope=${encodeURIComponent(scope)}`}`,
  )

export const listShiftSegments = (id: string) =>
  serviceRequest<ShiftSegment[]>('GET', `/api/shifts/${id}/segments`)

export const listSegmentsInRange = (from: string, to: string) =>
  serviceRequest<RangeSegment[]>('GET', `/api/shifts/segments${dateRangeQuery(from, to)}`)

export const listRecommendations = (id: string) =>
  serviceRequest<StaffRecommendation[]>('GET', `/api/shifts/${id}/recommendations`)

/** The row type is the clock-event record of the attendance screens. */
export const listShiftClockEvents = <ClockEvent = unknown>(id: string) =>
  serviceRequest<ClockEvent[]>('GET', `/api/shifts/${id}/clock-events`)

export const markNoShow = (id: string, body: NoShowRequest) =>
  serviceRequest<unknown>('POST', `/api/shifts/${id}/no-show`, body)
