import { beforeEach, describe, expect, it, vi } from 'vitest'
import { readPersisted, writePersisted } from './persistedStore'

const defaults = { token: null as string | null, role: null as string | null }

describe('readPersisted', () => {
  it.each([
    ['no entry', null, {}],
    ['version 0', '{"state":{"token":"t","role":"owner"},"version":0}', { token: 't', role: 'owner' }],
    ['partial state keeps other defaults', '{"state":{"token":"t"},"version":0}', { token: 't' }],
    ['unknown members are dropped', '{"state":{"token":"t","extra":1},"version":0}', { token: 't' }],
    ['another version', '{"state":{"token":"t"},"version":1}', {}],
    ['version as text', '{"state":{"token":"t"},"version":"0"}', {}],
    ['missing version', '{"state":{"token":"t"}}', {}],
    ['invalid JSON', '{"state":', {}],
    ['state not an object', '{"state":"t","version":0}', {}],
    ['JSON array', '[1,2]', {}],
    ['JSON null', 'null', {}],
  ])('%s', (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem('k', stored)
    expect(readPersisted('k', defaults)).toEqual(expected)
  })

  it('works in memory when storage throws', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied')
    })
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('denied')
    })
    expect(readPersisted('k', defaults)).toEqual({})
    expect(() => writePersisted('k', { token: 't' })).not.toThrow()
  })
})

describe('persisted stores', () => {
  beforeEach(() => {
    vi.resetModules()
  })

  it('Session writes {state, version: 0} under "tandor-auth" after every change', async () => {
    const { useSession } = await import('./session/sessionStore')
    useSession.getState().setAuth('tok', 'u1', 'Ann Lee', 'owner', 'org1')
    useSession.getState().setPermissions(['shifts.edit'])
    expect(JSON.parse(localStorage.getItem('tandor-auth') ?? '')).toEqual({
      state: { token: 'tok', userId: 'u1', fullName: 'Ann Lee', role: 'owner', orgId: 'org1', permissions: ['shifts.edit'] },
      version: 0,
    })
    useSession.getState().logout()
    expect(JSON.parse(localStorage.getItem('tandor-auth') ?? '').state).toEqual({
      token: null, userId: null, fullName: null, role: null, orgId: null, permissions: null,
    })
  })

  it.each([
    ['version 0 restores', 0, 'tok'],
    ['another version starts signed out', 2, null],
  ])('Session at start: %s', async (_case, version, token) => {
    localStorage.setItem('tandor-auth', JSON.stringify({ state: { token: 'tok', role: 'manager' }, version }))
    const { useSession } = await import('./session/sessionStore')
    expect(useSession.getState().token).toBe(token)
  })

  it('setAuth keeps the permission list', async () => {
    const { useSession } = await import('./session/sessionStore')
    useSession.getState().setPermissions(['reports.view'])
    useSession.getState().setAuth('t2', 'u2', 'B', 'manager', 'o2')
    expect(useSession.getState().permissions).toEqual(['reports.view'])
  })

  it('AdminSession persists under "tandor-admin" independently of the Session', async () => {
    const { useAdminSession } = await import('./session/adminSessionStore')
    const { useSession } = await import('./session/sessionStore')
    useSession.getState().setAuth('user-token', 'u', 'U', 'owner', 'o')
    useAdminSession.getState().setAdmin('admin-token', 'a1', 'Root')
    useAdminSession.getState().logout()
    expect(useSession.getState().token).toBe('user-token')
    expect(JSON.parse(localStorage.getItem('tandor-admin') ?? '')).toEqual({
      state: { token: null, adminId: null, fullName: null },
      version: 0,
    })
  })

  it('theme restores its mode and ignores invalid JSON', async () => {
    localStorage.setItem('tandor-theme', '{"state":{"mode":"dark"},"version":0}')
    const first = await import('../app/theme/themeStore')
    expect(first.useThemeStore.getState().mode).toBe('dark')
    vi.resetModules()
    localStorage.setItem('tandor-theme', 'not json')
    const second = await import('../app/theme/themeStore')
    expect(second.useThemeStore.getState().mode).toBe('system')
  })
})
