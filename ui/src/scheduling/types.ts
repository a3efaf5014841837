// Schedule records as the service sends and receives them. Member names are
// the wire names (lower snake case). Instants are ISO-8601 UTC texts
// ("2026-03-02T14:00:00.000Z"); calendar dates are "yyyy-MM-dd"; series times
// of day are "HH:mm:ss" wall-clock times with no zone attached.

export type ShiftStatus = 'draft' | 'published' | 'in_progress' | 'completed' | 'missed' | 'cancelled'

export interface Shift {
  id: string
  org_id: string
  start_at: string
  /** Always after `start_at`. */
  end_at: string
  /** Read as any text: an unknown value is drawn like a draft with its raw text as label. */
  status: ShiftStatus | (string & {})
  /** Null for a single shift. */
  series_id: string | null
  client_id: string | null
  service_type_id: string | null
  /** Also selects the zone the shift is shown and edited in. */
  location_id: string | null
  notes: string | null
  /** Paid break allowance in minutes; null means none. */
  break_minutes: number | null
  open_for_pickup: boolean
  cancellation_reason: string | null
}

/** The service's recurring pattern; the client knows it only by its id on occurrences. */
export interface Series {
  id: string
}

/** Which occurrences a change reaches; `this_only` for shifts outside a series. */
export type SeriesScope = 'this_only' | 'this_and_future' | 'all_in_series'

/** `cancel` keeps the shift as cancelled with its reason; `delete` removes it. */
export type DeleteMode = 'cancel' | 'delete'

/** One staff member on one shift, as listed per shift. */
export interface ShiftAssignment {
  id: string
  staff_id: string
  staff_name?: string
}

/** An assignment as listed over a range; a shift with no row is open. */
export interface RangeAssignment {
  shift_id: string
  staff_id: string
}

/** One service-type part of a split shift; listed in order of time. */
export interface ShiftSegment {
  id: string
  service_type_id: string
  start_at: string
  end_at: string
}

/** Range rows of segments; only `shift_id` is used, to mark split shifts. */
export interface RangeSegment {
  shift_id: string
}

/** A segment of a single shift, as sent: instants. */
export interface ShiftSegmentSpec {
  service_type_id: string
  start_at: string
  end_at: string
}

/** A segment of a series, as sent: "HH:mm:ss" wall-clock times. */
export interface SeriesSegmentSpec {
  service_type_id: string
  start_time: string
  end_time: string
}

export type SegmentSpec = ShiftSegmentSpec | SeriesSegmentSpec

/** Body of creating a single shift; the optional texts are left out when empty. */
export interface NewShiftRequest {
  org_id: string
  client_id?: string
  service_type_id?: string
  location_id?: string
  notes?: string
  break_minutes?: number | null
  /** True creates a published shift, false a draft. */
  publish?: boolean
  start_at: string
  end_at: string
  open_for_pickup?: boolean
  /** Left out when the shift is not split. */
  segments?: ShiftSegmentSpec[]
}

/** Body of creating a series; no start date and no zone. */
export interface SeriesRequest {
  org_id: string
  client_id?: string
  service_type_id?: string
  location_id?: string
  notes?: string
  break_minutes?: number | null
  /** Applies to every occurrence. */
  publish?: boolean
  /** RRULE text without prefix or start date. */
  rrule: string
  start_time: string
  end_time: string
  /** At least 1. */
  min_staff: number
  segments?: SeriesSegmentSpec[]
}

export interface SeriesCreated {
  job_id: string
}

/** `running`, `completed`, anything else means the generation failed. */
export interface BackgroundJob {
  status: 'running' | 'completed' | (string & {})
}

/** Body of a shift update. */
export interface ShiftUpdate {
  start_at: string
  end_at: string
  client_id?: string
  service_type_id?: string
  location_id?: string
  notes?: string
  /** Always sent. */
  break_minutes: number | null
  /** An empty list removes the split; absent (drag updates) leaves segments alone. */
  segments?: ShiftSegmentSpec[]
  scope: SeriesScope
}

export interface CancelOrDeleteRequest {
  scope: SeriesScope
  reason: string | null
  mode: DeleteMode
}

export type ApprovalType = 'payroll' | 'billing'

export interface ApprovalRequest {
  shift_ids: string[]
  approval_type: ApprovalType
  approved: boolean
}

export interface CopyWeekRequest {
  /** "yyyy-MM-dd" */
  source_week_start: string
  /** "yyyy-MM-dd" */
  target_week_start: string
  copy_assignments: boolean
}

export interface CopyWeekResult {
  shifts_created: number
  duplicates_skipped: number
  assignments_copied: number
  assignments_skipped: number
}

/** Reply of assigning: required skills the staff member lacks. */
export interface AssignResult {
  missing_skills: string[]
}

export interface PickupState {
  open_for_pickup: boolean
}

/** One row of the shift list and dashboard reads. */
export interface ShiftDetailRow {
  shift_id: string
  start_at: string
  end_at: string
  /** Earliest clock-in recorded against the shift, or null. */
  actual_start_at: string | null
  /** Latest clock-out; null while still clocked in. */
  actual_end_at: string | null
  status: ShiftStatus | (string & {})
  series_id: string | null
  location_id: string | null
  location_name: string | null
  client_name: string | null
  service_type_name: string | null
  /** Assigned names joined by ", "; empty or null when unassigned. */
  staff_names: string | null
  notes: string | null
  payroll_approved: boolean
  billing_approved: boolean
  open_for_pickup: boolean
}

/** A ranked candidate; the service's order is kept. */
export interface StaffRecommendation {
  staff_id: string
  full_name: string
  /** Negative keeps the candidate out of the recommended list. */
  score: number
  has_conflict: boolean
  has_pay_rate: boolean
  /** `available`, `unavailable`, anything else means not stated. */
  availability_status: string
  required_skill_count: number
  matching_skill_count: number
  missing_skills: string[]
  would_exceed_weekly_limit: boolean
  approaching_overtime: boolean
  hours_this_week: number
}

export interface NoShowRequest {
  staff_id: string
  note: string | null
}

export type RecurrenceFrequency = 'none' | 'daily' | 'weekly' | 'biweekly' | 'monthly'
export type WeekdayCode = 'MO' | 'TU' | 'WE' | 'TH' | 'FR' | 'SA' | 'SU'
export type RecurrenceEnd = 'never' | 'on_date' | 'after'

/** Editor state of a repeat rule. */
export interface RecurrenceChoice {
  freq: RecurrenceFrequency
  /** In the order the user switched them on. */
  weekDays: WeekdayCode[]
  endType: RecurrenceEnd
  /** "yyyy-MM-dd" or empty. */
  endDate: string
  /** 1 to 365. */
  endCount: number
}
