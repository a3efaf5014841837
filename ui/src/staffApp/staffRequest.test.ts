import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { ServiceError } from '../frame/ServiceError'
import { stubService } from '../testService'
import { landingPath } from './landing'
import { NO_CONNECTION, STAFF_SESSION_EXPIRED, staffRequest } from './staffRequest'
import { activeOrgId, STAFF_SESSION_KEY, useStaffSession } from './staffSession'
import type { Membership } from './types'

const member = (org_id: string): Membership => ({ org_id, org_name: org_id, staff_id: `st-${org_id}`, staff_name: 'Ann' })
const REPLY = { token: 'staff-token', user: { id: 'u1', full_name: 'Ann', email: 'ann@example.com' }, memberships: [member('o1')], pending_invites: 0 }

beforeEach(() => {
  useStaffSession.getState().signOut()
  useSession.getState().logout()
})

describe('staffRequest', () => {
  it('sends the staff token, never the office one', async () => {
    useSession.getState().setAuth('office-token', 'u9', 'Olga', 'owner', 'o1')
    useStaffSession.getState().signedIn(REPLY)
    const fetchMock = stubService({ 'GET /api/staff-app/me': { body: REPLY } })
    await staffRequest('GET', '/api/staff-app/me')
    const init = fetchMock.mock.calls[0]?.[1] as RequestInit
    expect((init.headers as Record<string, string>).Authorization).toBe('Bearer staff-token')
    expect(JSON.parse(localStorage.getItem(STAFF_SESSION_KEY) ?? '{}').state.token).toBe('staff-token')
    expect(JSON.parse(localStorage.getItem('tandor-auth') ?? '{}').state.token).toBe('office-token')
  })

  it('signs out on 401, except while signing in', async () => {
    useStaffSession.getState().signedIn(REPLY)
    stubService({
      'POST /api/staff-app/login': { status: 401, body: { error: 'Invalid email or password.' } },
      'GET /api/staff-app/me': { status: 401, body: { error: 'Your session has ended.' } },
    })
    await expect(staffRequest('POST', '/api/staff-app/login', {}, true)).rejects.toThrow('Invalid email or password.')
    expect(useStaffSession.getState().token).toBe('staff-token')
    await expect(staffRequest('GET', '/api/staff-app/me')).rejects.toThrow(STAFF_SESSION_EXPIRED)
    expect(useStaffSession.getState().token).toBeNull()
  })

  it.each([
    [{ status: 409, body: { error: 'You already have a pending claim on this shift.' } }, 'You already have a pending claim on this shift.'],
    [{ status: 500, body: null }, 'Request failed (500)'],
    [{ status: 403, body: { error: '' } }, 'Request failed (403)'],
  ])('a refusal carries the service’s words: %o', async (route, text) => {
    stubService({ 'POST /api/x': route })
    const failure = staffRequest('POST', '/api/x', {})
    await expect(failure).rejects.toBeInstanceOf(ServiceError)
    await expect(failure).rejects.toThrow(text)
  })

  it('says so when the service cannot be reached', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))))
    await expect(staffRequest('GET', '/api/staff-app/me')).rejects.toThrow(NO_CONNECTION)
  })
})

describe('choosing the organisation', () => {
  it.each<[string, Membership[], string | null, string | null]>([
    ['the only membership', [member('o1')], null, 'o1'],
    ['a still valid choice', [member('o1'), member('o2')], 'o2', 'o2'],
    ['several and no choice', [member('o1'), member('o2')], null, null],
    ['a choice no longer a membership', [member('o1'), member('o2')], 'o3', null],
    ['a lost choice with one left', [member('o1')], 'o3', 'o1'],
    ['no membership', [], 'o1', null],
  ])('%s', (_name, memberships, chosen, expected) => {
    expect(activeOrgId(memberships, chosen)).toBe(expected)
  })

  it.each([
    [1, 0, '/shifts'],
    [2, 0, '/orgs'],
    [1, 1, '/invites'],
    [0, 0, '/invites'],
  ])('%d memberships and %d invitations land on %s', (memberships, invites, path) => {
    expect(landingPath(memberships, invites)).toBe(path)
  })
})
