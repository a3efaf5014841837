import type { ReactNode } from 'react'
import { Navigate } from 'react-router'
import { isSignedIn, useSession } from '../../frame/session/sessionStore'

/** Wraps the whole signed-in tree, so any sign-out anywhere lands on /login at once. */
export function SessionGuard({ children }: { children: ReactNode }) {
  const token = useSession((s) => s.token)
  if (!isSignedIn({ token })) return <Navigate to="/login" replace />
  return <>{children}</>
}
