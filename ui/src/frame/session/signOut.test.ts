import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { stubService, tokenFor } from '../../testService'
import { useSession } from './sessionStore'
import { signOut } from './signOut'

const TOKEN = tokenFor('org-1')

describe('signOut', () => {
  beforeEach(() => useSession.getState().setAuth(TOKEN, 'u1', 'Ann Lee', 'owner', 'org-1'))
  afterEach(() => {
    vi.unstubAllGlobals()
    useSession.getState().logout()
  })

  it.each([
    ['revokes', { status: 204 }],
    ['answers 401 for', { status: 401, body: { error: 'Your session is no longer valid.' } }],
    ['fails on', { status: 500, body: { error: 'Something went wrong.' } }],
  ])('sends the signed-out token and clears the Session when the service %s it', async (_case, reply) => {
    const fetchMock = stubService({ 'POST /api/auth/sign-out': reply })
    const done = signOut()
    expect(useSession.getState().token).toBeNull()
    await expect(done).resolves.toBeUndefined()
    expect(fetchMock).toHaveBeenCalledTimes(1)
    const [url, init] = fetchMock.mock.calls[0]!
    expect([url.endsWith('/api/auth/sign-out'), init?.method]).toEqual([true, 'POST'])
    expect((init?.headers as Record<string, string>).Authorization).toBe(`Bearer ${TOKEN}`)
  })

  it('clears the Session at once while the service does not answer', async () => {
    vi.stubGlobal('fetch', vi.fn(() => new Promise<Response>(() => {})))
    void signOut()
    expect(useSession.getState().token).toBeNull()
    expect(useSession.getState().userId).toBeNull()
  })

  it('clears the Session when the service cannot be reached', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))))
    await expect(signOut()).resolves.toBeUndefined()
    expect(useSession.getState().token).toBeNull()
  })

  it('calls nothing when nobody is signed in', async () => {
    useSession.getState().logout()
    const fetchMock = stubService({})
    await signOut()
    expect(fetchMock).not.toHaveBeenCalled()
  })
})
