import { useSession, type SessionData } from './session/sessionStore'

// Client-side checks only decide what is shown; the service applies every
// permission again on its side.

export type Role = 'owner' | 'manager' | 'scheduler' | 'office_user'

export const ROLE_RANK: Record<Role, number> = { owner: 4, manager: 3, scheduler: 2, office_user: 1 }

export const ROLE_LABEL: Record<Role, string> = {
  owner: 'Owner',
  manager: 'Manager',
  scheduler: 'Scheduler',
  office_user: 'Office User',
}

export type PermissionKey =
  | 'shifts.create'
  | 'shifts.edit'
  | 'shifts.cancel'
  | 'shifts.reassign'
  | 'requests.view'
  | 'swaps.manage'
  | 'claims.manage'
  | 'time_off.manage'
  | 'staff.manage'
  | 'clients.manage'
  | 'reports.view'
  | 'settings.manage'
  | 'locations.manage'
  | 'service_types.manage'
  | 'agents.manage'

/** The fifteen keys in the order and with the labels of the role permission grid. */
export const PERMISSION_LABEL: Record<PermissionKey, string> = {
  'shifts.create': 'Create shifts',
  'shifts.edit': 'Edit shifts',
  'shifts.cancel': 'Cancel shifts',
  'shifts.reassign': 'Reassign staff on shifts',
  'requests.view': 'View the Requests page',
  'swaps.manage': 'Approve/reject shift swaps',
  'claims.manage': 'Approve/decline open-shift claims',
  'time_off.manage': 'Approve/decline time off',
  'staff.manage': 'Manage staff',
  'clients.manage': 'Manage clients',
  'reports.view': 'View reports',
  'settings.manage': 'Manage settings',
  'locations.manage': 'Manage locations',
  'service_types.manage': 'Manage service types',
  'agents.manage': 'Configure office agents',
}

export const PERMISSION_KEYS = Object.keys(PERMISSION_LABEL) as PermissionKey[]

/** Minimum role when the permission list is missing; null means never. */
const FALLBACK_ROLE: Record<PermissionKey, Role | null> = {
  'shifts.create': 'scheduler',
  'shifts.edit': 'scheduler',
  'shifts.cancel': 'scheduler',
  'shifts.reassign': 'scheduler',
  'requests.view': 'scheduler',
  'swaps.manage': 'scheduler',
  'claims.manage': 'scheduler',
  'time_off.manage': 'scheduler',
  'staff.manage': 'manager',
  'clients.manage': 'manager',
  'reports.view': 'office_user',
  'settings.manage': null,
  'locations.manage': null,
  'service_types.manage': 'manager',
  'agents.manage': null,
}

/** 0 for a role outside the table. */
export function roleRank(role: string): number {
  return Object.hasOwn(ROLE_RANK, role) ? ROLE_RANK[role as Role] : 0
}

export interface Permissions {
  role: string | null
  atLeast(role: Role): boolean
  can(key: PermissionKey): boolean
  isOwner: boolean
  isManager: boolean
  isScheduler: boolean
  isOfficeUser: boolean
  canEdit: boolean
  canViewRequests: boolean
  canManageStaff: boolean
  canViewReports: boolean
  canManageSettings: boolean
}

export function buildPermissions(session: Pick<SessionData, 'role' | 'permissions'>): Permissions {
  const { role, permissions } = session
  const atLeast = (minimum: Role): boolean => role !== null && roleRank(role) >= ROLE_RANK[minimum]
  const can = (key: PermissionKey): boolean => {
    if (role === 'owner') return true
    if (permissions !== null) return permissions.includes(key)
    const fallback = FALLBACK_ROLE[key]
    return fallback !== null && atLeast(fallback)
  }
  return {
    role,
    atLeast,
    can,
    isOwner: role === 'owner',
    isManager: atLeast('manager'),
    isScheduler: atLeast('scheduler'),
    isOfficeUser: atLeast('office_user'),
    canEdit: can('shifts.edit'),
    canViewRequests: can('requests.view'),
    canManageStaff: can('staff.manage'),
    canViewReports: can('reports.view'),
    canManageSettings: can('settings.manage'),
  }
}

/** Rebuilt from the Session on every change; nothing is cached. */
export function usePermissions(): Permissions {
  const role = useSession((s) => s.role)
  const permissions = useSession((s) => s.permissions)
  return buildPermissions({ role, permissions })
}

export function homePathForRole(role: string | null): string {
  return role === 'scheduler' ? '/schedule' : '/dashboard'
}
