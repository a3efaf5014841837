import { serviceRequest } from './serviceRequest'

// Endpoint wrappers of the service client and app frame. Sign-in calls set
// noSessionExpiry so that a wrong password is an ordinary failure.

export interface SignInReply {
  token: string
  user_id: string
  full_name: string
  role: string
}

export interface RegisterReply {
  requires_verification?: boolean
  token?: string
  user_id: string
  full_name: string
  role: string
}

export interface OnboardingStatus {
  has_location: boolean
  has_service_type: boolean
  has_staff: boolean
  has_client: boolean
  has_shift: boolean
  has_team_member: boolean
  has_permission_override: boolean
}

export interface FeatureSettings {
  clients_enabled: boolean
}

export interface LocationZone {
  id: string
  timezone?: string | null
}

export const desktopLogin = (email: string, password: string) =>
  serviceRequest<SignInReply>('POST', '/api/auth/desktop-login', { email, password }, true)

export const registerOrg = (org_name: string, full_name: string, email: string, password: string) =>
  serviceRequest<RegisterReply>('POST', '/api/auth/register-org', { org_name, full_name, email, password }, true)

export const verifyEmail = (email: string, code: string) =>
  serviceRequest<SignInReply>('POST', '/api/auth/verify-email', { email, code }, true)

export const resendVerification = (email: string) =>
  serviceRequest<unknown>('POST', '/api/auth/resend-verification', { email }, true)

export const requestPasswordReset = (email: string) =>
  serviceRequest<unknown>('POST', '/api/auth/request-password-reset', { email }, true)

export const resetPassword = (email: string, code: string, new_password: string) =>
  serviceRequest<unknown>('POST', '/api/auth/reset-password', { email, code, new_password }, true)

export const fetchMyPermissions = () => serviceRequest<string[]>('GET', '/api/permissions/me')

export const fetchOrgTimeZone = () => serviceRequest<string | null>('GET', '/api/settings/timezone')

export const fetchLocationZones = () => serviceRequest<LocationZone[]>('GET', '/api/locations')

export const fetchFeatureSettings = () => serviceRequest<FeatureSettings>('GET', '/api/settings/features')

export const saveFeatureSettings = (settings: FeatureSettings) =>
  serviceRequest<FeatureSettings>('PUT', '/api/settings/features', settings)

export const fetchOnboardingStatus = () => serviceRequest<OnboardingStatus>('GET', '/api/onboarding/status')
