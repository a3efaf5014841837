import { render } from '@testing-library/react'
import { MemoryRouter } from 'react-router'
import { vi } from 'vitest'
import { StaffRoutes } from './StaffRoutes'
import { useStaffSession } from './staffSession'
import type { Membership, MyShift, OrgAppSettings, StaffSessionReply } from './types'

// Shared records and helpers of the staff app's component tests. The device
// is in New York (vitest.config.ts) and so are the shifts unless a test says.

export const NOW = '2026-12-16T15:00:00.000Z' // Wednesday 10:00 in New York

export const ORG: Membership = { org_id: 'o1', org_name: 'Harbour Care', staff_id: 'st-me', staff_name: 'Ann Lee' }
export const OTHER_ORG: Membership = { org_id: 'o2', org_name: 'Bayside Cleaning', staff_id: 'st-me2', staff_name: 'Ann Lee' }

export const SESSION: StaffSessionReply & { token: string } = {
  token: 'staff-token',
  user: { id: 'u1', full_name: 'Ann Lee', email: 'ann@example.com' },
  memberships: [ORG],
  pending_invites: 0,
}

export const SETTINGS: OrgAppSettings = {
  timezone: 'America/New_York',
  mobile_clock_enabled: true,
  mobile_time_off_enabled: true,
  geofence_enabled: true,
  geofence_radius_meters: 150,
  early_clock_in_minutes: 30,
  breaks_enabled: true,
}

export const SITE = { id: 'l1', name: 'Harbour House', address: '1 Quay St', latitude: 40.7, longitude: -74.0 }

export function myShift(id: string, start_at: string, end_at: string, extra: Partial<MyShift> = {}): MyShift {
  return {
    id,
    start_at,
    end_at,
    timezone: 'America/New_York',
    status: 'published',
    location: SITE,
    client_name: 'Mrs Patel',
    service_type_name: 'Personal care',
    notes: null,
    break_minutes: null,
    clock_state: 'out',
    ...extra,
  }
}

/** Signed in with the given memberships, the clock fixed at NOW (timers stay real). */
export function signedInAt(memberships: Membership[] = [ORG]) {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(new Date(NOW))
  useStaffSession.getState().signedIn({ ...SESSION, memberships })
}

export function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <StaffRoutes />
    </MemoryRouter>,
  )
}

/** The browser's position answer: a place, or a GeolocationPositionError code. */
export function stubPosition(answer: { latitude: number; longitude: number } | number) {
  const getCurrentPosition = vi.fn((ok: PositionCallback, fail: PositionErrorCallback) => {
    if (typeof answer === 'number') fail({ code: answer } as GeolocationPositionError)
    else ok({ coords: answer } as GeolocationPosition)
  })
  Object.defineProperty(navigator, 'geolocation', { value: { getCurrentPosition }, configurable: true })
  return getCurrentPosition
}

/** The parsed JSON body of the first call to `method path`. */
export function bodyOf(fetchMock: { mock: { calls: unknown[][] } }, method: string, path: string): unknown {
  const call = fetchMock.mock.calls.find(([url, init]) => {
    const i = (init ?? {}) as RequestInit
    return (i.method ?? 'GET') === method && new URL(url as string).pathname === path
  })
  if (!call) return undefined
  const body = ((call[1] ?? {}) as RequestInit).body
  return typeof body === 'string' ? JSON.parse(body) : null
}

/** Between tests: signed out, real clock (the store outlives localStorage.clear()). */
export function resetStaffApp() {
  vi.useRealTimers()
  useStaffSession.getState().signOut()
}
