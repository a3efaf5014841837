import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ServiceError } from './ServiceError'
import { adminServiceRequest, serviceRequest } from './serviceRequest'
import { useAdminSession } from './session/adminSessionStore'
import { useSession } from './session/sessionStore'

interface StubReply {
  status: number
  body?: string
  contentType?: string
}

function stubFetch(reply: StubReply) {
  const fetchMock = vi.fn(async (_url: string, _init: RequestInit) => {
    const headers = reply.contentType ? { 'Content-Type': reply.contentType } : undefined
    const nullBody = reply.status === 204 || reply.body === undefined
    return new Response(nullBody ? null : reply.body, { status: reply.status, headers })
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

const JSON_TYPE = 'application/json; charset=utf-8'

describe('serviceRequest sending', () => {
  beforeEach(() => useSession.getState().logout())
  afterEach(() => {
    vi.unstubAllGlobals()
    delete window.__TANDOR_CONFIG__
  })

  it.each([
    ['GET with a body sends none', 'GET', { a: 1 }, undefined],
    ['POST sends JSON', 'POST', { a: 1 }, '{"a":1}'],
    ['DELETE may carry a body', 'DELETE', { scope: 'this_only' }, '{"scope":"this_only"}'],
    ['PUT of false sends it', 'PUT', false, 'false'],
    ['POST without a body sends none', 'POST', undefined, undefined],
  ] as const)('%s', async (_case, method, body, sent) => {
    const fetchMock = stubFetch({ status: 204 })
    await serviceRequest(method, '/api/x', body)
    expect(fetchMock.mock.calls[0]?.[1].body).toBe(sent)
  })

  it.each([
    ['base ending in "/"', 'https://svc.example/', 'https://svc.example/api/shifts'],
    ['base ending in "//"', 'https://svc.example//', 'https://svc.example//api/shifts'],
  ])('URL with %s', async (_case, base, url) => {
    window.__TANDOR_CONFIG__ = { serviceBaseUrl: base }
    const fetchMock = stubFetch({ status: 204 })
    await serviceRequest('GET', '/api/shifts')
    expect(fetchMock.mock.calls[0]?.[0]).toBe(url)
  })

  it.each([
    ['signed out', null, 'Bearer '],
    ['signed in', 'abc.def.ghi', 'Bearer abc.def.ghi'],
  ])('%s: JSON content type and bearer header on every request', async (_case, token, header) => {
    if (token) useSession.getState().setAuth(token, 'u', 'U', 'owner', 'o')
    const fetchMock = stubFetch({ status: 204 })
    await serviceRequest('GET', '/api/x')
    expect(fetchMock.mock.calls[0]?.[1].headers).toEqual({ 'Content-Type': 'application/json', Authorization: header })
  })
})

describe('serviceRequest receiving', () => {
  beforeEach(() => useSession.getState().setAuth('tok', 'u1', 'Ann', 'owner', 'org'))
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['JSON reply is parsed', { status: 200, body: '{"a":[1]}', contentType: JSON_TYPE }, { a: [1] }],
    ['a bare JSON text is parsed', { status: 200, body: '"UTC"', contentType: 'application/json' }, 'UTC'],
    ['CSV reply is returned as text', { status: 200, body: 'a,b\n1,2', contentType: 'text/csv' }, 'a,b\n1,2'],
    ['no content type is text', { status: 201, body: '{"a":1}' }, '{"a":1}'],
    ['content type match is case-sensitive', { status: 200, body: '{"a":1}', contentType: 'Application/JSON' }, '{"a":1}'],
    ['204 returns nothing', { status: 204 }, undefined],
  ] as [string, StubReply, unknown][])('%s', async (_case, reply, expected) => {
    stubFetch(reply)
    await expect(serviceRequest('GET', '/api/x')).resolves.toEqual(expected)
  })

  it.each([
    ['a text error member wins', { status: 409, body: '{"error":"Shift overlaps."}', contentType: JSON_TYPE }, 'Shift overlaps.'],
    ['HTML 500 keeps the default', { status: 500, body: '<html>oops</html>', contentType: 'text/html' }, 'Request failed (500)'],
    ['a numeric error member keeps the default', { status: 400, body: '{"error":42}', contentType: JSON_TYPE }, 'Request failed (400)'],
    ['other members are not consulted', { status: 422, body: '{"message":"m","detail":"d"}', contentType: JSON_TYPE }, 'Request failed (422)'],
    ['an empty body keeps the default', { status: 503 }, 'Request failed (503)'],
    ['a JSON array keeps the default', { status: 400, body: '["x"]', contentType: JSON_TYPE }, 'Request failed (400)'],
  ] as [string, StubReply, string][])('%s', async (_case, reply, message) => {
    stubFetch(reply)
    const failure = await serviceRequest('GET', '/api/x').catch((e: unknown) => e)
    expect(failure).toBeInstanceOf(ServiceError)
    expect((failure as ServiceError).message).toBe(message)
    expect(useSession.getState().token).toBe('tok')
  })

  it('401 clears the Session and raises the expiry message without reading the body', async () => {
    stubFetch({ status: 401, body: '{"error":"Token expired."}', contentType: JSON_TYPE })
    await expect(serviceRequest('GET', '/api/x')).rejects.toThrow('Your session has expired. Please log in again.')
    expect(useSession.getState()).toMatchObject({ token: null, userId: null, fullName: null, role: null, orgId: null })
  })

  it('401 on a sign-in call is an ordinary failure and leaves the Session', async () => {
    stubFetch({ status: 401, body: '{"error":"Invalid email or password."}', contentType: JSON_TYPE })
    await expect(serviceRequest('POST', '/api/auth/desktop-login', {}, true)).rejects.toThrow('Invalid email or password.')
    expect(useSession.getState().token).toBe('tok')
  })

  it('a signed-out 401 still raises the expiry message', async () => {
    useSession.getState().logout()
    stubFetch({ status: 401 })
    await expect(serviceRequest('GET', '/api/x')).rejects.toThrow('Your session has expired. Please log in again.')
  })

  it('malformed JSON in a success reply passes the parse error on', async () => {
    stubFetch({ status: 200, body: '{nope', contentType: JSON_TYPE })
    const failure = await serviceRequest('GET', '/api/x').catch((e: unknown) => e)
    expect(failure).toBeInstanceOf(SyntaxError)
  })

  it('a network failure passes on unchanged and clears nothing', async () => {
    const networkError = new TypeError('Failed to fetch')
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(networkError)))
    await expect(serviceRequest('GET', '/api/x')).rejects.toBe(networkError)
    expect(useSession.getState().token).toBe('tok')
  })
})

describe('adminServiceRequest', () => {
  beforeEach(() => {
    useAdminSession.getState().setAdmin('admin-tok', 'a1', 'Root')
    useSession.getState().setAuth('tok', 'u1', 'Ann', 'owner', 'org')
  })
  afterEach(() => vi.unstubAllGlobals())

  it('sends the caller’s token', async () => {
    const fetchMock = stubFetch({ status: 200, body: '[]', contentType: JSON_TYPE })
    await adminServiceRequest('GET', '/api/admin/orgs', 'admin-tok')
    expect(fetchMock.mock.calls[0]?.[1].headers).toEqual({ 'Content-Type': 'application/json', Authorization: 'Bearer admin-tok' })
  })

  it('always parses JSON, so a CSV reply fails to parse', async () => {
    stubFetch({ status: 200, body: 'a,b\n1,2', contentType: 'text/csv' })
    await expect(adminServiceRequest('GET', '/api/admin/x', 't')).rejects.toBeInstanceOf(SyntaxError)
  })

  it('401 clears only the AdminSession', async () => {
    stubFetch({ status: 401 })
    await expect(adminServiceRequest('GET', '/api/admin/orgs', 'admin-tok')).rejects.toThrow(
      'Your admin session has expired. Please log in again.',
    )
    expect(useAdminSession.getState().token).toBeNull()
    expect(useSession.getState().token).toBe('tok')
  })

  it('401 on the admin sign-in is an ordinary failure', async () => {
    stubFetch({ status: 401, body: '{"error":"Invalid email or password."}', contentType: JSON_TYPE })
    await expect(adminServiceRequest('POST', '/api/admin/login', '', {}, true)).rejects.toThrow('Invalid email or password.')
    expect(useAdminSession.getState().token).toBe('admin-tok')
  })
})
