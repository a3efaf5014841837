// Words of the staff app's records: request statuses and kinds, and the
// explanation reasons of a missed shift. An unknown value is shown unchanged.

export type Tone = 'pending' | 'info' | 'good' | 'bad' | 'muted'

export interface StatusText {
  label: string
  tone: Tone
}

const text = (label: string, tone: Tone): StatusText => ({ label, tone })

const CLAIM_STATUS: Record<string, StatusText> = {
  pending: text('Pending', 'pending'),
  approved: text('Approved', 'good'),
  declined: text('Declined', 'bad'),
  cancelled: text('Cancelled', 'muted'),
  expired: text('Expired', 'muted'),
}

const CLAIM_HINT: Record<string, string> = {
  pending: 'You asked for this shift. A manager will decide.',
  approved: 'Your claim was approved: the shift is yours.',
  declined: 'Your claim was declined.',
  cancelled: 'You withdrew your claim.',
  expired: 'Your claim expired when the shift started.',
}

/** The pill of the caller's claim on an open shift; null when there is none. */
export function claimStatusText(status: string | null): StatusText | null {
  if (status === null) return null
  return CLAIM_STATUS[status] ?? text(status, 'muted')
}

/** One line under the pill; null for no claim or an unknown status. */
export function claimStatusHint(status: string | null): string | null {
  return status === null ? null : (CLAIM_HINT[status] ?? null)
}

/** A new claim may be made unless one is pending or approved. */
export function canClaim(status: string | null): boolean {
  return status !== 'pending' && status !== 'approved'
}

export function canWithdrawClaim(status: string | null): boolean {
  return status === 'pending'
}

const SWAP_STATUS: Record<string, StatusText> = {
  pending: text('Awaiting Staff', 'pending'),
  accepted_by_staff: text('Staff Accepted', 'info'),
  declined_by_staff: text('Staff Declined', 'muted'),
  approved: text('Approved', 'good'),
  rejected: text('Rejected', 'bad'),
  cancelled: text('Cancelled', 'muted'),
}

export function swapStatusText(status: string): StatusText {
  return SWAP_STATUS[status] ?? text(status, 'muted')
}

const TIME_OFF_STATUS: Record<string, StatusText> = {
  pending: text('Pending', 'pending'),
  approved: text('Approved', 'good'),
  declined: text('Declined', 'bad'),
  cancelled: text('Cancelled', 'muted'),
}

export function timeOffStatusText(status: string): StatusText {
  return TIME_OFF_STATUS[status] ?? text(status, 'muted')
}

export const TIME_OFF_KINDS = [
  { value: 'vacation', label: 'Vacation' },
  { value: 'sick', label: 'Sick' },
  { value: 'personal', label: 'Personal' },
  { value: 'other', label: 'Other' },
] as const

export function timeOffKindLabel(kind: string): string {
  return TIME_OFF_KINDS.find((k) => k.value === kind)?.label ?? kind
}

export const MISSED_REASONS = [
  { value: 'sick', label: 'Off sick' },
  { value: 'emergency', label: 'Personal emergency' },
  { value: 'transport', label: 'Transport problem' },
  { value: 'forgot_to_clock_in', label: 'Was there — forgot to clock in' },
  { value: 'not_scheduled', label: "Didn't know about the shift" },
  { value: 'other', label: 'Other' },
] as const

export function missedReasonLabel(code: string): string {
  return MISSED_REASONS.find((r) => r.value === code)?.label ?? code
}

const RESOLUTION: Record<string, StatusText> = {
  pending: text('Needs review', 'pending'),
  unexcused: text('Unexcused', 'bad'),
  excused: text('Excused', 'info'),
  worked: text('Worked', 'good'),
}

export function resolutionText(resolution: string): StatusText {
  return RESOLUTION[resolution] ?? text(resolution, 'muted')
}

const SHIFT_STATUS: Record<string, StatusText> = {
  draft: text('Draft', 'muted'),
  in_progress: text('In progress', 'info'),
  completed: text('Completed', 'good'),
  missed: text('Missed', 'bad'),
  cancelled: text('Cancelled', 'muted'),
}

/** A pill for a shift that is not simply published; null for published shifts. */
export function shiftStatusText(status: string): StatusText | null {
  if (status === 'published') return null
  return SHIFT_STATUS[status] ?? text(status, 'muted')
}
