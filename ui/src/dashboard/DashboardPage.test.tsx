import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { resetZoneCacheForTests, setOrgTimeZone } from '../frame/timeZones'
import { stubService, type RouteTable } from '../testService'
import { DashboardPage } from './DashboardPage'

// The device is in New York (vitest.config.ts).
const NOW = new Date('2026-03-18T15:00:00.000Z')

const SERIES = [{ bucket: '2026-03-01', revenue: 0, cost: 100 }]

function signIn(role: string) {
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role, orgId: 'org1', permissions: null })
}

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/dashboard': { body: { layout: null } },
    'PUT /api/dashboard': { body: {} },
    'GET /api/onboarding/status': { status: 500, body: { error: 'x' } },
    'GET /api/financial/timeseries': { body: SERIES },
    'GET /api/financial/summary': { body: { by_service: [], by_client: [], by_staff: [] } },
    'GET /api/reports/shift-roster': { body: [] },
    'GET /api/reports/staff-hours': { body: [] },
    'GET /api/reports/unfilled-shifts': { body: [] },
    'GET /api/whos-in': { body: [] },
    'GET /api/shifts/details': { body: [] },
    ...routes,
  })
  render(
    <MemoryRouter>
      <DashboardPage />
    </MemoryRouter>,
  )
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  const queries = (key: string) => calls(key).map(([url]) => Object.fromEntries(new URL(url).searchParams))
  const saves = () => calls('PUT /api/dashboard').map(([, init]) => JSON.parse(String(init?.body)) as { i: string; type: string; y: number }[])
  return { user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime }), queries, saves }
}

const frames = () => [...document.querySelectorAll<HTMLElement>('[data-widget-type]')]
const shownTypes = () => frames().map((frame) => frame.dataset.widgetType)
const frame = (type: string) => frames().find((f) => f.dataset.widgetType === type)!
const figure = (type: string, part: string) => frame(type).querySelector(`[data-figure="${part}"]`)

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
  setOrgTimeZone('America/New_York')
  vi.spyOn(console, 'error').mockImplementation(() => {})
})
afterEach(() => {
  // Unmounted while the stub still answers: a save still waiting is sent on unmount.
  cleanup()
  vi.useRealTimers()
  vi.unstubAllGlobals()
  resetZoneCacheForTests()
})

describe('DashboardPage', () => {
  it('shows an owner the default board and the money figures over this month', async () => {
    signIn('owner')
    const { queries } = open()
    expect(screen.getByText('Loading dashboard…')).toBeTruthy()
    await waitFor(() =>
      expect(shownTypes()).toEqual([
        'fin_revenue',
        'fin_cost',
        'fin_margin',
        'sch_total',
        'fin_trend',
        'sch_staff_hours',
        'fin_top_clients',
        'sch_by_service',
        'sch_upcoming',
      ]),
    )
    await waitFor(() => expect(figure('fin_margin', 'value')?.textContent).toBe('\u2212$100'))
    expect(figure('fin_margin', 'value')?.className).toContain('red')
    expect(figure('fin_margin', 'caption')?.textContent).toBe('Margin \u00b7 0% of revenue')
    expect(figure('fin_revenue', 'value')?.textContent).toBe('$0')
    expect(figure('fin_cost', 'value')?.textContent).toBe('$100')
    expect(figure('fin_cost', 'caption')?.textContent).toBe('Labor cost')
    // One bucket: no trend.
    expect(figure('fin_revenue', 'trend')).toBeNull()
    expect(queries('GET /api/financial/timeseries')[0]).toEqual({
      from: '2026-03-01T05:00:00.000Z',
      to: '2026-04-01T03:59:59.000Z',
      bucket: 'day',
    })
    expect(frame('fin_labor_staff')).toBeUndefined()
    expect(frame('fin_top_clients').textContent).toContain('No data for this range')
    expect(within(frame('fin_revenue')).queryByRole('button', { name: 'Remove widget' })).toBeNull()
  })

  it('shows the trend badge and reloads every widget for a new range', async () => {
    signIn('manager')
    const { user, queries } = open({
      'GET /api/financial/timeseries': {
        body: [
          { bucket: '2026-03-01', revenue: 100, cost: 50 },
          { bucket: '2026-03-02', revenue: 100, cost: 50 },
          { bucket: '2026-03-03', revenue: 150, cost: 40 },
          { bucket: '2026-03-04', revenue: 150, cost: 40 },
        ],
      },
    })
    await waitFor(() => expect(figure('fin_revenue', 'trend')?.textContent).toBe('+50.0%'))
    expect(figure('fin_revenue', 'value')?.textContent).toBe('$500')
    expect(figure('fin_cost', 'trend')?.textContent).toBe('\u221220.0%')
    expect(figure('fin_cost', 'trend')?.className).toContain('down')

    await user.click(screen.getByRole('button', { name: '90d' }))
    await waitFor(() =>
      expect(queries('GET /api/financial/timeseries').at(-1)).toEqual({
        from: '2025-12-18T05:00:00.000Z',
        to: '2026-03-19T03:59:59.000Z',
        bucket: 'week',
      }),
    )
    expect(screen.getByLabelText('Bucket')).toHaveProperty('value', 'week')
    await user.selectOptions(screen.getByLabelText('Bucket'), 'Monthly')
    await waitFor(() => expect(queries('GET /api/financial/timeseries').at(-1)?.bucket).toBe('month'))
    expect(queries('GET /api/reports/shift-roster').at(-1)?.from).toBe('2025-12-18T05:00:00.000Z')
  })

  it('draws a chart from its data once the chart module arrives', async () => {
    signIn('owner')
    open({
      'GET /api/dashboard': { body: { layout: [{ i: 'c', type: 'fin_top_clients', x: 0, y: 0, w: 4, h: 8 }] } },
      'GET /api/financial/summary': { body: { by_service: [], by_client: [{ name: 'Acme Care', revenue: 1200 }], by_staff: [] } },
    })
    await waitFor(() => expect(shownTypes()).toEqual(['fin_top_clients']))
    expect(await within(frame('fin_top_clients')).findByRole('img', { name: 'Top Clients by Revenue' })).toBeTruthy()
  })

  it('a scheduler sees only the scheduling widgets and adds new ones below the hidden ones too', async () => {
    signIn('scheduler')
    const { user, saves } = open({
      'GET /api/dashboard': {
        body: {
          layout: [
            { i: 'f', type: 'fin_trend', x: 0, y: 10, w: 6, h: 8 },
            { i: 's', type: 'sch_unfilled', x: 0, y: 0, w: 3, h: 3 },
          ],
        },
      },
    })
    await waitFor(() => expect(shownTypes()).toEqual(['sch_unfilled']))
    await waitFor(() => expect(figure('sch_unfilled', 'value')?.textContent).toBe('0'))
    expect(figure('sch_unfilled', 'value')?.className).toContain('green')
    expect(screen.queryByRole('button', { name: 'Add widget' })).toBeNull()

    await user.click(screen.getByRole('button', { name: 'Edit' }))
    await user.click(screen.getByRole('button', { name: 'Add widget' }))
    const palette = screen.getByRole('region', { name: 'Add widget' })
    expect(within(palette).queryByRole('group', { name: 'Financial' })).toBeNull()
    expect(within(within(palette).getByRole('group', { name: 'Scheduling' })).getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Total Shifts',
      'Unfilled Shifts',
      'Scheduled Hours Trend',
      'Staff Hours',
      'Shifts by Service',
      "Who's In Now",
      'Upcoming Shifts (7d)',
    ])
    await user.click(within(palette).getByRole('button', { name: "Who's In Now" }))
    expect(screen.queryByRole('region', { name: 'Add widget' })).toBeNull()
    expect(shownTypes()).toEqual(['sch_unfilled', 'sch_whos_in'])

    await act(() => vi.advanceTimersByTimeAsync(800))
    const saved = saves().at(-1)!
    expect(saved.map((entry) => [entry.type, entry.y])).toEqual([
      ['fin_trend', 10],
      ['sch_unfilled', 0],
      ['sch_whos_in', 18],
    ])
    expect(saved[2]!.i).toMatch(/^sch_whos_in-\d+$/)
  })

  it('removes a widget at once in edit mode; Done closes the palette', async () => {
    signIn('owner')
    const { user, saves } = open({ 'GET /api/dashboard': { body: { layout: [{ i: 'a', type: 'sch_total', x: 0, y: 0, w: 3, h: 3 }] } } })
    await waitFor(() => expect(shownTypes()).toEqual(['sch_total']))
    await act(() => vi.advanceTimersByTimeAsync(800))
    expect(saves()).toHaveLength(1)

    await user.click(screen.getByRole('button', { name: 'Edit' }))
    await user.click(screen.getByRole('button', { name: 'Add widget' }))
    await user.click(screen.getByRole('button', { name: 'Done' }))
    expect(screen.queryByRole('region', { name: 'Add widget' })).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Edit' }))
    await user.click(within(frame('sch_total')).getByRole('button', { name: 'Remove widget' }))
    expect(screen.getByText('Your dashboard is empty.')).toBeTruthy()
    await act(() => vi.advanceTimersByTimeAsync(800))
    expect(saves().at(-1)).toEqual([])
  })

  it('after a failed load shows the empty board and saves nothing until a widget is added', async () => {
    signIn('owner')
    const { user, saves } = open({ 'GET /api/dashboard': { status: 500, body: { error: 'down' } } })
    await screen.findByText('Your dashboard is empty.')
    await act(() => vi.advanceTimersByTimeAsync(3000))
    expect(saves()).toEqual([])

    await user.click(screen.getByRole('button', { name: 'Add your first widget' }))
    expect(screen.getByRole('button', { name: 'Done' })).toBeTruthy()
    const palette = screen.getByRole('region', { name: 'Add widget' })
    expect(within(palette).getAllByRole('group').map((g) => g.getAttribute('aria-label'))).toEqual(['Financial', 'Scheduling'])
    await user.click(within(palette).getByRole('button', { name: 'Revenue' }))
    await act(() => vi.advanceTimersByTimeAsync(800))
    expect(saves().map((layout) => layout.map((entry) => entry.type))).toEqual([['fin_revenue']])
  })

  it('lists who is clocked in and the next shifts in their own zones', async () => {
    signIn('scheduler')
    const { queries } = open({
      'GET /api/dashboard': {
        body: {
          layout: [
            { i: 'w', type: 'sch_whos_in', x: 0, y: 0, w: 3, h: 8 },
            { i: 'u', type: 'sch_upcoming', x: 3, y: 0, w: 4, h: 8 },
          ],
        },
      },
      'GET /api/whos-in': {
        body: [
          { staff_id: 's1', full_name: 'Ann Lee', is_clocked_in: true, client_name: 'Acme Care', location_name: 'Depot' },
          { staff_id: 's2', full_name: 'Bo Diaz', is_clocked_in: false, client_name: null, location_name: null },
          { staff_id: 's3', full_name: 'Cy Ng', is_clocked_in: true, client_name: null, location_name: 'Harbour' },
        ],
      },
      'GET /api/shifts/details': {
        body: [
          { shift_id: 'b', start_at: '2026-03-20T14:00:00.000Z', location_id: null, service_type_name: null, staff_names: '', client_name: null },
          { shift_id: 'a', start_at: '2026-03-19T14:00:00.000Z', location_id: null, service_type_name: 'Care', staff_names: 'Ann Lee', client_name: 'Acme Care' },
        ],
      },
    })
    await waitFor(() => expect(shownTypes()).toEqual(['sch_whos_in', 'sch_upcoming']))
    const people = await within(frame('sch_whos_in')).findByRole('list', { name: 'Clocked in now' })
    expect(within(people).getAllByRole('listitem').map((item) => item.textContent)).toEqual(['Ann LeeAcme Care', 'Cy NgHarbour'])
    expect(frame('sch_whos_in').querySelector('.widget-list-count')?.textContent).toBe('2')

    const shifts = await within(frame('sch_upcoming')).findByRole('list', { name: 'Upcoming shifts' })
    expect(within(shifts).getAllByRole('listitem').map((item) => item.textContent)).toEqual([
      'Thu Mar 19, 10:00 AM \u00b7 CareAnn LeeAcme Care',
      'Fri Mar 20, 10:00 AM \u00b7 ShiftUnassigned',
    ])
    // From the moment the widget opened (the clock runs on in this test) to seven days later.
    const window = queries('GET /api/shifts/details')[0]!
    expect(Date.parse(window.from!) - NOW.getTime()).toBeLessThan(5000)
    expect(Date.parse(window.to!) - Date.parse(window.from!)).toBe(7 * 86_400_000)
  })
})
