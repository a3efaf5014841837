import type { ReactNode } from 'react'
import { Navigate } from 'react-router'
import { usePermissions, type PermissionKey } from '../../frame/permissions'

export function PermissionGuard({ permission, children }: { permission: PermissionKey; children: ReactNode }) {
  const { can } = usePermissions()
  if (!can(permission)) return <Navigate to="/dashboard" replace />
  return <>{children}</>
}
