import { staffRequest } from './staffRequest'
import type {
  ClockEvent,
  ClockEventType,
  Colleague,
  MissedShift,
  MyShift,
  OpenShift,
  OrgAppSettings,
  PendingInvite,
  ShiftClaim,
  StaffNotification,
  StaffSessionReply,
  SwapRequest,
  TimeOffKind,
  TimeOffRequest,
} from './types'

// One function per staff-side path. `org` is a membership's org_id.

const base = '/api/staff-app'
const orgPath = (org: string, rest: string) => `${base}/orgs/${encodeURIComponent(org)}${rest}`
const idPart = (id: string) => encodeURIComponent(id)

export const signIn = (email: string, password: string) =>
  staffRequest<StaffSessionReply & { token: string }>('POST', `${base}/login`, { email, password }, true)
export const fetchMe = () => staffRequest<StaffSessionReply>('GET', `${base}/me`)
export const signOutToken = () => staffRequest<void>('POST', `${base}/sign-out`)
export const fetchInvites = () => staffRequest<PendingInvite[]>('GET', `${base}/invites`)
export const acceptInvite = (id: string) =>
  staffRequest<StaffSessionReply>('POST', `${base}/invites/${idPart(id)}/accept`)

export const fetchMyShifts = (org: string, from: string, to: string) =>
  staffRequest<MyShift[]>(
    'GET',
    orgPath(org, `/shifts?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`),
  )

export interface ClockBody {
  type: ClockEventType
  shift_id: string
  latitude?: number
  longitude?: number
  device_id?: string
}
export const clock = (org: string, body: ClockBody) => staffRequest<ClockEvent>('POST', orgPath(org, '/clock'), body)

export const fetchOpenShifts = (org: string) => staffRequest<OpenShift[]>('GET', orgPath(org, '/open-shifts'))
export const claimShift = (org: string, shiftId: string, note: string) =>
  staffRequest<ShiftClaim>('POST', orgPath(org, '/claims'), note === '' ? { shift_id: shiftId } : { shift_id: shiftId, note })
export const withdrawClaim = (org: string, id: string) => staffRequest<void>('DELETE', orgPath(org, `/claims/${idPart(id)}`))

export const fetchSwaps = (org: string) => staffRequest<SwapRequest[]>('GET', orgPath(org, '/swap-requests'))
export const requestSwap = (org: string, shiftId: string, targetStaffId: string | null, note: string) =>
  staffRequest<SwapRequest>('POST', orgPath(org, '/swap-requests'), {
    shift_id: shiftId,
    ...(targetStaffId === null ? {} : { target_staff_id: targetStaffId }),
    ...(note === '' ? {} : { note }),
  })
export const acceptSwap = (org: string, id: string) =>
  staffRequest<SwapRequest>('POST', orgPath(org, `/swap-requests/${idPart(id)}/accept`))
export const declineSwap = (org: string, id: string) =>
  staffRequest<SwapRequest>('POST', orgPath(org, `/swap-requests/${idPart(id)}/decline`))
export const withdrawSwap = (org: string, id: string) =>
  staffRequest<void>('DELETE', orgPath(org, `/swap-requests/${idPart(id)}`))
export const fetchColleagues = (org: string) => staffRequest<Colleague[]>('GET', orgPath(org, '/colleagues'))

export const fetchTimeOff = (org: string) => staffRequest<TimeOffRequest[]>('GET', orgPath(org, '/time-off'))
export const requestTimeOff = (org: string, kind: TimeOffKind, startDate: string, endDate: string, reason: string) =>
  staffRequest<TimeOffRequest>('POST', orgPath(org, '/time-off'), {
    kind,
    start_date: startDate,
    end_date: endDate,
    ...(reason === '' ? {} : { reason }),
  })
export const withdrawTimeOff = (org: string, id: string) =>
  staffRequest<void>('DELETE', orgPath(org, `/time-off/${idPart(id)}`))

export const fetchMissedShifts = (org: string) => staffRequest<MissedShift[]>('GET', orgPath(org, '/missed-shifts'))
export const explainMissedShift = (org: string, id: string, reasonCode: string, reason: string) =>
  staffRequest<MissedShift>('POST', orgPath(org, `/missed-shifts/${idPart(id)}/explanation`), {
    reason_code: reasonCode,
    ...(reason === '' ? {} : { reason }),
  })

export const fetchAppSettings = (org: string) => staffRequest<OrgAppSettings>('GET', orgPath(org, '/settings'))

export const fetchNotifications = () => staffRequest<StaffNotification[]>('GET', `${base}/notifications`)
export const markNotificationRead = (id: string) =>
  staffRequest<void>('POST', `${base}/notifications/${idPart(id)}/read`)
