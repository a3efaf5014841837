import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import { presence } from './fixtures.test-util'
import { WhosInPage } from './WhosInPage'

const NOW = new Date('2026-03-02T15:00:00.000Z')
const minutesBefore = (m: number) => new Date(NOW.getTime() - m * 60_000).toISOString()

const ANN = presence({
  staff_id: 'ann',
  full_name: 'Ann Lee',
  employment_type: 'Full time',
  is_clocked_in: true,
  clocked_in_at: minutesBefore(125),
  location_name: 'Depot',
  client_name: 'Acme Care',
  shift_id: 'sh1',
})
const BO = presence({ staff_id: 'bo', full_name: 'Bo Diaz', clocked_in_at: minutesBefore(60 * 26) })
const CAL = presence({
  staff_id: 'cal',
  full_name: 'Cal Ng',
  is_clocked_in: true,
  on_break: true,
  clocked_in_at: minutesBefore(59),
  device_id: 'ios-7',
  location_name: 'Harbour',
})

const LOCATIONS = [
  { id: 'l1', name: 'Depot', active: true, timezone: null, address: null, latitude: null, longitude: null },
  { id: 'l2', name: 'Harbour', active: true, timezone: null, address: null, latitude: null, longitude: null },
  { id: 'l3', name: 'Old yard', active: false, timezone: null, address: null, latitude: null, longitude: null },
]

function signIn(permissions: string[]) {
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'manager', orgId: 'org1', permissions })
}

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/whos-in': { body: [ANN, BO, CAL] },
    'GET /api/locations': { body: LOCATIONS },
    ...routes,
  })
  render(<WhosInPage />)
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  const bodies = (key: string) => calls(key).map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime }), calls, bodies }
}

const table = () => screen.getByRole('table', { name: "Who's in" })
const row = (name: string) => within(table()).getByRole('row', { name })
const shownNames = () =>
  within(table())
    .queryAllByRole('row')
    .map((r) => r.getAttribute('aria-label'))
    .filter((name): name is string => name !== null)
const counter = (label: string) => screen.getByLabelText(label).querySelector('.counter-value')?.textContent

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
  signIn(['staff.manage'])
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('WhosInPage', () => {
  it('shows counters and one line per staff member', async () => {
    open()
    expect(screen.getByText('Loading staff…')).toBeTruthy()
    await waitFor(() => expect(shownNames()).toEqual(['Ann Lee', 'Bo Diaz', 'Cal Ng']))
    expect(screen.getByText('Updated less than a minute ago')).toBeTruthy()
    expect([counter('On site'), counter('Not in'), counter('Total staff')]).toEqual(['2', '1', '3'])

    const ann = within(row('Ann Lee'))
    expect(ann.getByText('AL')).toBeTruthy()
    expect(ann.getByText('Full time')).toBeTruthy()
    expect(ann.getByText('On site').className).toContain('green')
    expect(ann.getByText('2h 5m')).toBeTruthy()
    expect(ann.getByText('Depot')).toBeTruthy()
    expect(ann.getByText('Acme Care')).toBeTruthy()
    expect(ann.getByText('Manual')).toBeTruthy()
    expect(ann.getByRole('button', { name: 'Clock out Ann Lee' }).textContent).toBe('Clock out')

    const bo = within(row('Bo Diaz'))
    expect(bo.getByText('Not in').className).toContain('grey')
    expect(bo.getByText('1 day ago')).toBeTruthy()
    expect(bo.getByRole('button', { name: 'Clock in Bo Diaz' })).toBeTruthy()

    const cal = within(row('Cal Ng'))
    expect(cal.getByText('On break').className).toContain('amber')
    expect(cal.getByText('59m')).toBeTruthy()
    expect(cal.getByText('Mobile')).toBeTruthy()
  })

  it('filters by name, active location and presence, with the right empty texts', async () => {
    const { user } = open()
    await waitFor(() => expect(shownNames()).toHaveLength(3))

    const location = screen.getByRole('combobox', { name: 'Location' })
    expect(within(location).getAllByRole('option').map((o) => o.textContent)).toEqual(['All locations', 'Depot', 'Harbour'])
    await user.selectOptions(location, 'Harbour')
    expect(shownNames()).toEqual(['Cal Ng'])
    await user.click(screen.getByRole('button', { name: 'Not in' }))
    expect(within(table()).getByText('No staff match your filters.')).toBeTruthy()
    // The counters stay on the whole list.
    expect(counter('Total staff')).toBe('3')

    await user.selectOptions(location, 'All locations')
    expect(shownNames()).toEqual(['Bo Diaz'])
    await user.click(screen.getByRole('button', { name: 'All' }))
    await user.type(screen.getByRole('searchbox', { name: 'Search staff…' }), ' LEE ')
    expect(shownNames()).toEqual(['Ann Lee'])
    await user.clear(screen.getByRole('searchbox', { name: 'Search staff…' }))
    await user.click(screen.getByRole('button', { name: 'On site' }))
    expect(shownNames()).toEqual(['Ann Lee', 'Cal Ng'])
  })

  it('says so when there is no active staff, and hides the location menu without locations', async () => {
    open({ 'GET /api/whos-in': { body: [] }, 'GET /api/locations': { body: [LOCATIONS[2]] } })
    expect(await within(table()).findByText('No active staff found.')).toBeTruthy()
    expect(screen.queryByRole('combobox', { name: 'Location' })).toBeNull()
  })

  it('clocks in and out by hand, then reloads', async () => {
    const { user, calls, bodies } = open({
      'POST /api/clock-admin/in': { body: {} },
      'POST /api/clock-admin/out': { body: {} },
    })
    await waitFor(() => expect(shownNames()).toHaveLength(3))

    await user.click(screen.getByRole('button', { name: 'Clock in Bo Diaz' }))
    await waitFor(() => expect(calls('GET /api/whos-in')).toHaveLength(2))
    await user.click(screen.getByRole('button', { name: 'Clock out Ann Lee' }))
    await waitFor(() => expect(calls('GET /api/whos-in')).toHaveLength(3))
    await user.click(screen.getByRole('button', { name: 'Clock out Cal Ng' }))
    await waitFor(() => expect(calls('GET /api/whos-in')).toHaveLength(4))

    expect(bodies('POST /api/clock-admin/in')).toEqual([{ org_id: 'org1', staff_id: 'bo' }])
    expect(bodies('POST /api/clock-admin/out')).toEqual([
      { org_id: 'org1', staff_id: 'ann', shift_id: 'sh1' },
      { org_id: 'org1', staff_id: 'cal' },
    ])
  })

  it('shows a refused clock call in the service’s words and keeps the rows', async () => {
    const { user, calls } = open({
      'POST /api/clock-admin/in': { status: 409, body: { error: 'Bo Diaz has no shift today.' } },
    })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await waitFor(() => expect(shownNames()).toHaveLength(3))
    await user.click(screen.getByRole('button', { name: 'Clock in Bo Diaz' }))
    expect((await screen.findByRole('alert')).textContent).toBe('Bo Diaz has no shift today.')
    expect(calls('GET /api/whos-in')).toHaveLength(1)
    expect(screen.getByRole('button', { name: 'Clock in Bo Diaz' })).toHaveProperty('disabled', false)
  })

  it('offers no clock buttons without staff.manage', async () => {
    signIn(['reports.view'])
    open()
    await waitFor(() => expect(shownNames()).toHaveLength(3))
    expect(within(table()).queryAllByRole('columnheader')).toHaveLength(5)
    expect(screen.queryByRole('button', { name: /^Clock/ })).toBeNull()
  })

  it('reloads every minute and on the refresh button; a failed load keeps the rows', async () => {
    let failing = false
    const { user, calls } = open({
      'GET /api/whos-in': () => (failing ? { status: 500, body: { error: 'Down.' } } : { body: [ANN, BO, CAL] }),
    })
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    await waitFor(() => expect(shownNames()).toHaveLength(3))

    await act(() => vi.advanceTimersByTimeAsync(60_000))
    await waitFor(() => expect(calls('GET /api/whos-in')).toHaveLength(2))
    expect(calls('GET /api/locations')).toHaveLength(2)

    failing = true
    await act(() => vi.advanceTimersByTimeAsync(3 * 60_000))
    await user.click(screen.getByRole('button', { name: 'Refresh' }))
    await waitFor(() => expect(calls('GET /api/whos-in')).toHaveLength(6))
    await waitFor(() => expect(logged).toHaveBeenCalledWith("Who's in could not be loaded", expect.anything()))
    expect(shownNames()).toEqual(['Ann Lee', 'Bo Diaz', 'Cal Ng'])
    // Measured from the last load that worked, and the clock-in times moved on.
    expect(screen.getByText('Updated 3 minutes ago')).toBeTruthy()
    expect(within(row('Cal Ng')).getByText('1h 3m')).toBeTruthy()
  })
})
