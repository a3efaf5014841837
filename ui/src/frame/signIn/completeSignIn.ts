import { fetchMyPermissions, type SignInReply } from '../api'
import { homePathForRole } from '../permissions'
import { useSession } from '../session/sessionStore'
import { orgIdFromToken } from './orgIdFromToken'

/**
 * Fills the Session from a sign-in, registration or verification reply, loads
 * the permission list and returns the role's home path. When the permission
 * fetch fails the new token stays and the previous list (null after a
 * sign-out) is kept, so checks fall back to role ranks.
 */
export async function completeSignIn(reply: SignInReply): Promise<string> {
  const orgId = orgIdFromToken(reply.token)
  const session = useSession.getState()
  session.setAuth(reply.token, reply.user_id, reply.full_name, reply.role, orgId)
  session.setPermissions(await fetchMyPermissions())
  return homePathForRole(reply.role)
}
