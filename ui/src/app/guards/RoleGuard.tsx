import type { ReactNode } from 'react'
import { Navigate } from 'react-router'
import type { Role } from '../../frame/permissions'
import { useSession } from '../../frame/session/sessionStore'

/** Refused roles go to /dashboard, which has no guard, so no loop arises. */
export function RoleGuard({ allow, children }: { allow: Role[]; children: ReactNode }) {
  const role = useSession((s) => s.role)
  if (role === null || !(allow as string[]).includes(role)) return <Navigate to="/dashboard" replace />
  return <>{children}</>
}
