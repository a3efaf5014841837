import { adminServiceRequest } from '../frame/serviceRequest'

export interface AdminLoginReply {
  token: string
  id: string
  full_name: string
}

/** Sent with an empty token; a 401 here is an ordinary failure. */
export const adminLogin = (email: string, password: string) =>
  adminServiceRequest<AdminLoginReply>('POST', '/api/admin/login', '', { email, password }, true)
