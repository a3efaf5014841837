import { describe, expect, it } from 'vitest'
import { buildPermissions, homePathForRole, roleRank, type PermissionKey, type Role } from './permissions'

const ALL_KEYS: PermissionKey[] = [
  'shifts.create',
  'shifts.edit',
  'shifts.cancel',
  'shifts.reassign',
  'requests.view',
  'swaps.manage',
  'claims.manage',
  'time_off.manage',
  'staff.manage',
  'clients.manage',
  'reports.view',
  'settings.manage',
  'locations.manage',
  'service_types.manage',
  'agents.manage',
]

describe('roleRank', () => {
  it.each([
    ['owner', 4],
    ['manager', 3],
    ['scheduler', 2],
    ['office_user', 1],
    ['staff', 0],
    ['Owner', 0],
    ['toString', 0],
    ['', 0],
  ])('%j → %d', (role, rank) => {
    expect(roleRank(role)).toBe(rank)
  })
})

describe('atLeast', () => {
  const roles: Role[] = ['owner', 'manager', 'scheduler', 'office_user']
  it.each([
    ['owner', [true, true, true, true]],
    ['manager', [false, true, true, true]],
    ['scheduler', [false, false, true, true]],
    ['office_user', [false, false, false, true]],
    ['driver', [false, false, false, false]],
    [null, [false, false, false, false]],
  ])('role %j against owner, manager, scheduler, office_user', (role, expected) => {
    const p = buildPermissions({ role, permissions: null })
    expect(roles.map((r) => p.atLeast(r))).toEqual(expected)
  })
})

describe('can without a permission list (fallback by rank)', () => {
  // Keys granted per role when the list is null; every other key is refused.
  const schedulerKeys: PermissionKey[] = [
    'shifts.create',
    'shifts.edit',
    'shifts.cancel',
    'shifts.reassign',
    'requests.view',
    'swaps.manage',
    'claims.manage',
    'time_off.manage',
    'reports.view',
  ]
  const managerKeys: PermissionKey[] = [...schedulerKeys, 'staff.manage', 'clients.manage', 'service_types.manage']
  it.each([
    ['owner', ALL_KEYS],
    ['manager', managerKeys],
    ['scheduler', schedulerKeys],
    ['office_user', ['reports.view']],
    ['driver', []],
    [null, []],
  ] as [string | null, PermissionKey[]][])('role %j', (role, granted) => {
    const p = buildPermissions({ role, permissions: null })
    expect(ALL_KEYS.filter((key) => p.can(key))).toEqual(ALL_KEYS.filter((key) => granted.includes(key)))
  })
})

describe('can with a permission list', () => {
  it.each([
    ['owner with an empty list can do everything', 'owner', [], ALL_KEYS],
    ['manager gets exactly the list', 'manager', ['shifts.edit'], ['shifts.edit']],
    ['scheduler with an empty list gets nothing', 'scheduler', [], []],
    ['list grants beyond the rank fallback', 'office_user', ['agents.manage', 'settings.manage'], ['settings.manage', 'agents.manage']],
    ['unknown role follows the list', 'driver', ['reports.view'], ['reports.view']],
  ] as [string, string, string[], PermissionKey[]][])('%s', (_case, role, list, granted) => {
    const p = buildPermissions({ role, permissions: list })
    expect(ALL_KEYS.filter((key) => p.can(key))).toEqual(ALL_KEYS.filter((key) => granted.includes(key)))
  })
})

describe('flags', () => {
  it.each([
    ['owner', ['x'], { isOwner: true, isManager: true, isScheduler: true, isOfficeUser: true, canEdit: true, canViewRequests: true, canManageStaff: true, canViewReports: true, canManageSettings: true }],
    ['manager', ['shifts.edit'], { isOwner: false, isManager: true, isScheduler: true, isOfficeUser: true, canEdit: true, canViewRequests: false, canManageStaff: false, canViewReports: false, canManageSettings: false }],
    ['scheduler', null, { isOwner: false, isManager: false, isScheduler: true, isOfficeUser: true, canEdit: true, canViewRequests: true, canManageStaff: false, canViewReports: true, canManageSettings: false }],
    ['office_user', null, { isOwner: false, isManager: false, isScheduler: false, isOfficeUser: true, canEdit: false, canViewRequests: false, canManageStaff: false, canViewReports: true, canManageSettings: false }],
  ] as [string, string[] | null, Record<string, boolean>][])('%s with list %j', (role, permissions, flags) => {
    const p = buildPermissions({ role, permissions })
    for (const [flag, value] of Object.entries(flags)) expect([flag, p[flag as keyof typeof p]]).toEqual([flag, value])
  })
})

describe('homePathForRole', () => {
  it.each([
    ['scheduler', '/schedule'],
    ['owner', '/dashboard'],
    ['manager', '/dashboard'],
    ['office_user', '/dashboard'],
    ['driver', '/dashboard'],
    [null, '/dashboard'],
  ])('%j → %s', (role, path) => {
    expect(homePathForRole(role)).toBe(path)
  })
})
