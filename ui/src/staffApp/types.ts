// Records of the staff side of the service, as its replies carry them. Instants
// are ISO-8601 UTC texts; calendar dates "yyyy-MM-dd".

export interface StaffUser {
  id: string
  full_name: string
  email: string
}

/** One organisation the account works for, with the account's staff record there. */
export interface Membership {
  org_id: string
  org_name: string
  staff_id: string
  staff_name: string
}

/** Reply of sign-in (with `token`), of "me" and of accepting an invitation. */
export interface StaffSessionReply {
  token?: string
  user: StaffUser
  memberships: Membership[]
  /** How many invitations wait for the account. */
  pending_invites: number
}

export interface PendingInvite {
  id: string
  org_id: string
  org_name: string
  staff_id: string | null
  staff_name: string | null
  email: string
}

export interface ShiftLocation {
  id: string
  name: string
  address: string | null
  latitude: number | null
  longitude: number | null
}

export type ClockState = 'out' | 'in' | 'on_break'

export type ClockEventType = 'clock_in' | 'clock_out' | 'break_start' | 'break_end'

interface ShiftFields {
  id: string
  start_at: string
  end_at: string
  /** IANA zone the shift's times are shown in. */
  timezone: string
  status: string
  location: ShiftLocation | null
  client_name: string | null
  service_type_name: string | null
  notes: string | null
  break_minutes: number | null
}

export interface MyShift extends ShiftFields {
  clock_state: ClockState
}

export interface OpenShift extends ShiftFields {
  outside_availability: boolean
  would_exceed_weekly_limit: boolean
  /** Status of the caller's latest claim on the shift, or null. */
  my_claim_status: string | null
  /** Id of that claim, so it can be withdrawn; absent from older services. */
  my_claim_id?: string | null
}

export interface ClockEvent {
  id: string
  event_type: string
  occurred_at: string
}

export interface ShiftClaim {
  id: string
  shift_id: string
  status: string
  note: string | null
}

export interface SwapRequest {
  id: string
  status: string
  requester_staff_id?: string
  requester_name: string
  target_staff_id?: string | null
  target_name: string | null
  shift_id?: string
  shift_start_at: string
  shift_end_at: string
  timezone: string
  location_name: string | null
  service_type_name: string | null
  note: string | null
  created_at: string
}

export type TimeOffKind = 'vacation' | 'sick' | 'personal' | 'other'

export interface TimeOffRequest {
  id: string
  kind: string
  reason: string | null
  start_date: string
  end_date: string
  status: string
  created_at: string
}

export interface MissedShift {
  id: string
  shift_id: string
  start_at: string
  end_at: string
  timezone: string
  client_name: string | null
  location_name: string | null
  service_type_name: string | null
  flagged_at: string
  staff_responded_at: string | null
  staff_reason_code: string | null
  staff_reason: string | null
  resolution: string
  resolution_note: string | null
}

export interface StaffNotification {
  id: string
  title: string
  body: string
  read: boolean
  created_at: string
}

/** Someone the caller may ask to cover a shift. */
export interface Colleague {
  staff_id: string
  full_name: string
}

/** What the organisation switched on for the app, and its zone. */
export interface OrgAppSettings {
  timezone: string
  mobile_clock_enabled: boolean
  mobile_time_off_enabled: boolean
  geofence_enabled: boolean
  geofence_radius_meters: number
  /** Minutes before a shift's start from which the service takes a clock-in on it. */
  early_clock_in_minutes: number
  breaks_enabled: boolean
}
