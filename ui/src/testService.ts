import { vi } from 'vitest'

// A stand-in for tandor-server in component tests: answers by method and path
// with JSON, and records every call.

export type Route = { status?: number; body?: unknown }
export type RouteTable = Record<string, Route | ((init: RequestInit) => Route)>

export function stubService(routes: RouteTable) {
  const fetchMock = vi.fn(async (input: string, init: RequestInit = {}) => {
    const url = new URL(input)
    const key = `${init.method ?? 'GET'} ${url.pathname}`
    const entry = routes[key]
    const route = typeof entry === 'function' ? entry(init) : (entry ?? { status: 404, body: { error: 'Not found.' } })
    const status = route.status ?? 200
    return new Response(status === 204 ? null : JSON.stringify(route.body ?? null), {
      status,
      headers: { 'Content-Type': 'application/json' },
    })
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

/** An unsigned token whose payload carries org_id, as the service issues it. */
export function tokenFor(orgId: string): string {
  const payload = btoa(JSON.stringify({ org_id: orgId, sub: 'u1' })).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_')
  return `eyJhbGciOiJIUzI1NiJ9.${payload}.signature`
}
