import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it } from 'vitest'
import { stubService, type RouteTable } from '../testService'
import { bodyOf, myShift, renderAt, resetStaffApp, SETTINGS, signedInAt, SITE, stubPosition } from './staffFixtures.test-util'
import type { MyShift, OrgAppSettings } from './types'

beforeEach(resetStaffApp)

const SHIFTS = '/api/staff-app/orgs/o1/shifts'
const CLOCK = '/api/staff-app/orgs/o1/clock'
// 10:00–18:00 today, 09:00–13:00 tomorrow, 08:00–12:00 next Monday (New York).
const TODAY = myShift('s1', '2026-12-16T15:00:00.000Z', '2026-12-16T23:00:00.000Z')
const TOMORROW = myShift('s2', '2026-12-17T14:00:00.000Z', '2026-12-17T18:00:00.000Z', { location: null, client_name: null })
const MONDAY = myShift('s3', '2026-12-21T13:00:00.000Z', '2026-12-21T17:00:00.000Z', { status: 'cancelled' })

function routes(shifts: MyShift[], settings: OrgAppSettings | null, clock?: RouteTable[string]): RouteTable {
  return {
    'GET /api/staff-app/me': { body: { user: { id: 'u1', full_name: 'Ann Lee', email: 'a@x' }, memberships: [{ org_id: 'o1', org_name: 'Harbour Care', staff_id: 'st-me', staff_name: 'Ann Lee' }], pending_invites: 0 } },
    'GET /api/staff-app/orgs/o1/settings': settings === null ? { status: 404, body: { error: 'Not found.' } } : { body: settings },
    [`GET ${SHIFTS}`]: { body: shifts },
    ...(clock ? { [`POST ${CLOCK}`]: clock } : {}),
  }
}

describe('My shifts', () => {
  it('asks for this week and next and groups the shifts by day in their zone', async () => {
    signedInAt()
    const fetchMock = stubService(routes([MONDAY, TOMORROW, TODAY], SETTINGS))
    renderAt('/shifts')

    const today = await screen.findByRole('region', { name: 'Today' })
    expect(within(today).getByText('10:00 AM – 6:00 PM')).toBeTruthy()
    expect(within(today).getByText('Harbour House')).toBeTruthy()
    expect(within(today).getByText('Mrs Patel · Personal care')).toBeTruthy()
    expect(within(screen.getByRole('region', { name: 'Tomorrow' })).getByText('9:00 AM – 1:00 PM')).toBeTruthy()
    const monday = screen.getByRole('region', { name: 'Mon 21 Dec' })
    expect(within(monday).getByText('Cancelled')).toBeTruthy()
    expect(within(monday).queryByRole('button')).toBeNull()

    const url = fetchMock.mock.calls.map(([u]) => new URL(u as string)).find((u) => u.pathname === SHIFTS)
    expect(url?.searchParams.get('from')).toBe('2026-12-14T05:00:00.000Z')
    expect(url?.searchParams.get('to')).toBe('2026-12-28T05:00:00.000Z')
  })

  it('says so when there are no shifts', async () => {
    signedInAt()
    stubService(routes([], SETTINGS))
    renderAt('/shifts')
    expect(await screen.findByText('No shifts for you this week or next.')).toBeTruthy()
  })

  it('shows a failed load in the service’s words', async () => {
    signedInAt()
    stubService({ ...routes([], SETTINGS), [`GET ${SHIFTS}`]: { status: 400, body: { error: 'from must be an ISO-8601 instant.' } } })
    renderAt('/shifts')
    expect((await screen.findByRole('alert')).textContent).toContain('from must be an ISO-8601 instant.')
  })
})

describe('Clocking with the geofence', () => {
  it('refuses on the phone, naming the distance, when outside the fence', async () => {
    signedInAt()
    const position = stubPosition({ latitude: 40.71, longitude: -74.0 })
    const fetchMock = stubService(routes([TODAY], SETTINGS, { status: 201, body: {} }))
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))

    expect((await screen.findByRole('alert')).textContent).toContain(
      "You're 1.1 km from Harbour House. Get within 150 m of it to clock in.",
    )
    expect(position).toHaveBeenCalledTimes(1)
    expect(bodyOf(fetchMock, 'POST', CLOCK)).toBeUndefined()
  })

  it('sends the position inside the fence, then shows the new state', async () => {
    signedInAt()
    stubPosition({ latitude: 40.7005, longitude: -74.0 })
    let clockedIn = false
    const fetchMock = stubService({
      ...routes([TODAY], SETTINGS),
      [`GET ${SHIFTS}`]: () => ({ body: [{ ...TODAY, clock_state: clockedIn ? 'in' : 'out', status: clockedIn ? 'in_progress' : 'published' }] }),
      [`POST ${CLOCK}`]: () => {
        clockedIn = true
        return { status: 201, body: { id: 'e1', event_type: 'clock_in', occurred_at: '2026-12-16T15:00:00.000Z' } }
      },
    })
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))

    expect(await screen.findByText('Clocked in')).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Start break' })).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Clock out' })).toBeTruthy()
    expect(bodyOf(fetchMock, 'POST', CLOCK)).toMatchObject({
      type: 'clock_in',
      shift_id: 's1',
      latitude: 40.7005,
      longitude: -74.0,
      device_id: expect.stringMatching(/^web-/),
    })
  })

  it('shows the service’s refusal, which names the distance', async () => {
    signedInAt()
    stubPosition({ latitude: 40.7005, longitude: -74.0 })
    const refusal = 'You are 380 m from Harbour House; clock in within 150 m of it.'
    stubService(routes([TODAY], SETTINGS, { status: 409, body: { error: refusal } }))
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))
    expect((await screen.findByRole('alert')).textContent).toContain(refusal)
    expect((screen.getByRole('button', { name: 'Clock in' }) as HTMLButtonElement).disabled).toBe(false)
  })

  it('explains a refused location permission', async () => {
    signedInAt()
    stubPosition(1)
    stubService(routes([TODAY], SETTINGS, { status: 201, body: {} }))
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))
    expect((await screen.findByRole('alert')).textContent).toContain('Allow location access for this site')
  })

  it.each<[string, MyShift, OrgAppSettings | null]>([
    ['the organisation does not fence', TODAY, { ...SETTINGS, geofence_enabled: false }],
    ['the location has no coordinates', { ...TODAY, location: { ...SITE, latitude: null, longitude: null } }, SETTINGS],
  ])('does not ask for the position when %s', async (_name, shift, settings) => {
    signedInAt()
    const position = stubPosition({ latitude: 0, longitude: 0 })
    const fetchMock = stubService(routes([shift], settings, { status: 201, body: {} }))
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))
    await waitFor(() => expect(bodyOf(fetchMock, 'POST', CLOCK)).toBeDefined())
    expect(position).not.toHaveBeenCalled()
    expect(bodyOf(fetchMock, 'POST', CLOCK)).not.toHaveProperty('latitude')
  })

  it('asks for the position without judging it when the settings are unknown', async () => {
    signedInAt()
    const position = stubPosition({ latitude: 41, longitude: -74.0 })
    const fetchMock = stubService(routes([TODAY], null, { status: 201, body: {} }))
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Clock in' }))
    await waitFor(() => expect(bodyOf(fetchMock, 'POST', CLOCK)).toMatchObject({ latitude: 41 }))
    expect(position).toHaveBeenCalledTimes(1)
  })

  // A shift starting 45 minutes from now: the organisation's early window
  // decides, and the wider fallback applies when the settings failed.
  it.each<[string, OrgAppSettings | null, boolean]>([
    ['hides clock-in outside the default 30-minute window', SETTINGS, false],
    ['shows clock-in inside a 60-minute window', { ...SETTINGS, early_clock_in_minutes: 60 }, true],
    ['shows clock-in by the fallback when the settings are unknown', null, true],
  ])('%s', async (_name, settings, shown) => {
    signedInAt()
    stubService(routes([myShift('s4', '2026-12-16T15:45:00.000Z', '2026-12-16T23:45:00.000Z')], settings))
    renderAt('/shifts')
    await screen.findByText('10:45 AM – 6:45 PM')
    if (shown) await screen.findByRole('button', { name: 'Clock in' })
    else await waitFor(() => expect(screen.queryByRole('button', { name: 'Clock in' })).toBeNull())
  })

  it('takes breaks without the position, and hides the clock when the organisation turned it off', async () => {
    signedInAt()
    const position = stubPosition({ latitude: 0, longitude: 0 })
    const fetchMock = stubService(routes([{ ...TODAY, clock_state: 'in', status: 'in_progress' }], SETTINGS, { status: 201, body: {} }))
    const { unmount } = renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Start break' }))
    await waitFor(() => expect(bodyOf(fetchMock, 'POST', CLOCK)).toEqual({ type: 'break_start', shift_id: 's1', device_id: expect.any(String) }))
    expect(position).not.toHaveBeenCalled()
    unmount()

    stubService(routes([TODAY], { ...SETTINGS, mobile_clock_enabled: false }))
    renderAt('/shifts')
    await screen.findByText('10:00 AM – 6:00 PM')
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Clock in' })).toBeNull())
  })
})
