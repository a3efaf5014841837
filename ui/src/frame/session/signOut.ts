import { serviceRequest } from '../serviceRequest'
import { useSession } from './sessionStore'

/**
 * Signs the organisation user out. The Session is cleared at once, whatever
 * happens next; the service is asked in the background to revoke the token
 * (`POST /api/auth/sign-out`), so that a copy of it stops working too. Best
 * effort: a failed or unanswered call is ignored, and nothing waits for it.
 * The returned promise settles when the call has, and never rejects.
 */
export function signOut(): Promise<void> {
  if (!useSession.getState().token) return Promise.resolve()
  // serviceRequest reads the Session's token before its first await, so the
  // call carries the token that is being signed out.
  const revoked = serviceRequest('POST', '/api/auth/sign-out', undefined, true)
  useSession.getState().logout()
  return revoked.then(
    () => undefined,
    () => undefined,
  )
}
