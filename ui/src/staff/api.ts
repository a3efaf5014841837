import { serviceRequest } from '../frame/serviceRequest'

// Staff records and their availability, per-skill pay rates, mobile logins and
// pending invitations. Ids go into paths as they are (opaque texts).

export interface Staff {
  id: string
  /** Never empty. */
  full_name: string
  email: string | null
  phone: string | null
  /** One of EMPLOYMENT_TYPES; any other text is shown as it is. */
  employment_type: string | null
  /** Inactive staff are left out of future scheduling. */
  active: boolean
  /** Names of the catalogue skills this person holds. */
  skills: string[]
  /** The linked mobile-login account; non-null means the person has a login. */
  user_id: string | null
}

export const EMPLOYMENT_TYPES = ['Full-time', 'Part-time', 'Casual', 'Contractor'] as const

/** Empty email, phone and employment type are left out of the body. */
export interface StaffCreate {
  org_id: string
  full_name: string
  email?: string
  phone?: string
  employment_type?: string
  skill_ids: string[]
}

/**
 * Empty email, phone and employment type are left out (nothing here asks the
 * service to clear them). `skill_ids` is left out when the editor could not
 * load the skill catalogue, so the service keeps the record's skills.
 */
export interface StaffUpdate {
  id: string
  full_name: string
  email?: string
  phone?: string
  employment_type?: string
  skill_ids?: string[]
  active: boolean
}

/** One weekly window; at most one per day. */
export interface AvailabilityWindow {
  /** 0 = Monday … 6 = Sunday. */
  day_of_week: number
  /** Wall clock "HH:mm:ss". */
  start_time: string
  end_time: string
}

/** A pay rate as listed for one staff member: US dollars per hour from `effective_date` ("yyyy-MM-dd"). */
export interface StaffPayRate {
  id: string
  skill_name: string
  rate: number
  effective_date: string
}

export interface StaffPayRateCreate {
  skill_id: string
  /** Dollars per hour; 0 is allowed. */
  rate: number
  effective_date: string
}

/** A pending invitation; with a `staff_id` it is an existing account invited to join as that staff member. */
export interface OrgInvite {
  id: string
  staff_id: string | null
  email: string
}

export const listStaff = () => serviceRequest<Staff[]>('GET', '/api/staff')
export const getStaff = (id: string) => serviceRequest<Staff>('GET', `/api/staff/${id}`)
export const createStaff = (body: StaffCreate) => serviceRequest<Staff>('POST', '/api/staff', body)
export const updateStaff = (body: StaffUpdate) => serviceRequest<Staff>('PUT', `/api/staff/${body.id}`, body)
export const deactivateStaff = (id: string) => serviceRequest('POST', `/api/staff/${id}/deactivate`)

export const getAvailability = (staffId: string) =>
  serviceRequest<AvailabilityWindow[]>('GET', `/api/staff/${staffId}/availability`)
/** The whole week; days left out are unavailable. */
export const setAvailability = (staffId: string, windows: AvailabilityWindow[]) =>
  serviceRequest('PUT', `/api/staff/${staffId}/availability`, windows)

export const listStaffPayRates = (staffId: string) =>
  serviceRequest<StaffPayRate[]>('GET', `/api/staff/${staffId}/pay-rates`)
export const createStaffPayRate = (staffId: string, body: StaffPayRateCreate) =>
  serviceRequest('POST', `/api/staff/${staffId}/pay-rates`, body)
// Deleting a rate is DELETE /api/pay-rates/{id}: `deletePayRate` in catalog/api.ts.

export const provisionLogin = (staffId: string, email: string, password: string) =>
  serviceRequest('POST', `/api/staff/${staffId}/provision-login`, { email, password, role: 'staff' })
export const inviteStaff = (staffId: string, email: string) =>
  serviceRequest<{ invited_user_found: boolean }>('POST', `/api/staff/${staffId}/invite`, { email, role: 'staff' })
export const resetStaffPassword = (staffId: string, newPassword: string) =>
  serviceRequest('POST', `/api/staff/${staffId}/reset-password`, { new_password: newPassword })

export const listOrgInvites = () => serviceRequest<OrgInvite[]>('GET', '/api/org-invites')
export const revokeOrgInvite = (id: string) => serviceRequest('DELETE', `/api/org-invites/${id}`)
