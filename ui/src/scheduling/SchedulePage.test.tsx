import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import { MemoryRouter } from 'react-router'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import { SchedulePage } from './SchedulePage'
import type { Shift } from './types'

// The machine zone is America/New_York (vitest.config.ts) and the clock is
// fixed at Thursday 5 March 2026, 10:00 local; the organisation zone is UTC's
// default, so shifts are placed by their UTC dates.

const NOW = new Date(2026, 2, 5, 10)

function shift(id: string, start_at: string, end_at: string, extra: Partial<Shift> = {}): Shift {
  return {
    id,
    org_id: 'org1',
    start_at,
    end_at,
    status: 'published',
    series_id: null,
    client_id: 'c1',
    service_type_id: null,
    location_id: null,
    notes: null,
    break_minutes: null,
    open_for_pickup: false,
    cancellation_reason: null,
    ...extra,
  }
}

const MORNING = shift('s1', '2026-03-05T14:00:00.000Z', '2026-03-05T18:00:00.000Z', { notes: 'Bring keys' })
const NEXT_DAY = shift('s2', '2026-03-06T14:00:00.000Z', '2026-03-06T18:00:00.000Z', { client_id: null })

function baseRoutes(shifts: Shift[] = [MORNING, NEXT_DAY]): RouteTable {
  return {
    'GET /api/shifts': { body: shifts },
    'GET /api/shifts/assignments': { body: [{ shift_id: 's1', staff_id: 'st1' }] },
    'GET /api/shifts/segments': { body: [{ shift_id: 's2' }] },
    'GET /api/staff': {
      body: [{ id: 'st1', full_name: 'Ann Lee', active: true, employment_type: 'Casual' }],
    },
    'GET /api/clients': { body: [{ id: 'c1', full_name: 'Acme Care', active: true }] },
    'GET /api/locations': { body: [] },
    'GET /api/service-types': { body: [] },
    'GET /api/shifts/details': { body: [] },
  }
}

function open(routes: RouteTable = baseRoutes()) {
  const fetchMock = stubService(routes)
  render(
    <MemoryRouter>
      <SchedulePage />
    </MemoryRouter>,
  )
  /** The from/to query of every call of one path, in order. */
  const ranges = (path: string) =>
    fetchMock.mock.calls
      .map(([url, init]) => ({ url: new URL(url), method: init?.method ?? 'GET' }))
      .filter(({ url, method }) => method === 'GET' && url.pathname === path)
      .map(({ url }) => [url.searchParams.get('from'), url.searchParams.get('to')])
  return { fetchMock, ranges }
}

const button = (name: string) => screen.getByRole('button', { name })
const card = (id: string) => document.querySelector<HTMLElement>(`[data-shift-id="${id}"]`)

describe('SchedulePage', () => {
  beforeAll(() => {
    // jsdom lays nothing out; the board's row virtualiser needs a viewport to draw rows into.
    Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
      configurable: true,
      get(this: HTMLElement) {
        return this.classList.contains('week-board-scroll') ? 600 : 0
      },
    })
  })
  afterAll(() => {
    delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight
  })
  beforeEach(() => {
    vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
    useSession.setState({
      token: 't',
      userId: 'me',
      fullName: 'Me',
      role: 'scheduler',
      orgId: 'org1',
      permissions: ['shifts.edit'],
    })
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
    delete window.__TANDOR_NATIVE__
  })

  it('loads the window one day wider on each side, all three ranges in parallel', async () => {
    const { ranges } = open()
    // Wed 4 March 00:00 EST to Fri 13 March 00:00 EDT (the clocks change on the 8th).
    const loaded = ['2026-03-04T05:00:00.000Z', '2026-03-13T04:00:00.000Z']
    await waitFor(() => expect(ranges('/api/shifts/segments')).toEqual([loaded]))
    expect(ranges('/api/shifts')).toEqual([loaded])
    expect(ranges('/api/shifts/assignments')).toEqual([loaded])
    expect(screen.getByText('Mar 5 – Mar 11, 2026')).toBeTruthy()
    expect(button('Week').getAttribute('aria-pressed')).toBe('true')
    // The board gets the loaded shifts, their staff and the split marks.
    await waitFor(() => expect(card('s1')).not.toBeNull())
    expect(card('s2')?.querySelector('[aria-label="Split into service segments"]')).not.toBeNull()
  })

  it('opens the detail panel from a board card', async () => {
    open()
    await waitFor(() => expect(card('s1')).not.toBeNull())
    fireEvent.click(card('s1')!)
    expect(screen.getByRole('complementary', { name: 'Shift details' })).toBeTruthy()
  })

  it('moves the window by a week and back to today, reloading each time', async () => {
    const { ranges } = open()
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(1))
    fireEvent.click(button('Next week'))
    expect(screen.getByText('Mar 12 – Mar 18, 2026')).toBeTruthy()
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(2))
    expect(ranges('/api/shifts')[1]).toEqual(['2026-03-11T04:00:00.000Z', '2026-03-20T04:00:00.000Z'])
    fireEvent.click(button('Previous week'))
    fireEvent.click(button('Previous week'))
    expect(screen.getByText('Feb 26 – Mar 4, 2026')).toBeTruthy()
    fireEvent.click(button('Today'))
    expect(screen.getByText('Mar 5 – Mar 11, 2026')).toBeTruthy()
  })

  it('shows each view its own controls', async () => {
    open()
    expect(button('Copy last week')).toBeTruthy()
    fireEvent.click(button('New Shift'))
    const editor = await screen.findByRole('dialog', { name: 'New shift' })
    expect((within(editor).getByLabelText('Date') as HTMLInputElement).value).toBe('2026-03-05')
    fireEvent.click(within(editor).getByRole('button', { name: 'Cancel' }))
    expect(screen.queryByRole('dialog', { name: 'New shift' })).toBeNull()

    fireEvent.click(button('Day'))
    expect(screen.getByText('Thursday, Mar 5, 2026')).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Copy last week' })).toBeNull()
    fireEvent.click(button('Next day'))
    expect(screen.getByText('Friday, Mar 6, 2026')).toBeTruthy()

    fireEvent.click(button('List'))
    expect(screen.queryByRole('button', { name: 'Today' })).toBeNull()
    expect(screen.queryByRole('button', { name: 'Previous week' })).toBeNull()
    await waitFor(() => expect(screen.queryByText('Loading shifts…')).toBeNull())
  })

  it('reloads around the Day view’s day when it moves', async () => {
    const { ranges } = open()
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(1))
    fireEvent.click(button('Day'))
    // The same reference day as the Week view: no new load.
    fireEvent.click(button('Previous day'))
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(2))
    expect(ranges('/api/shifts')[1]).toEqual(['2026-03-03T05:00:00.000Z', '2026-03-12T04:00:00.000Z'])
  })

  it('refreshes every minute and keeps the shown shifts when a load fails', async () => {
    let failing = false
    const routes = baseRoutes()
    const { ranges } = open({
      ...routes,
      'GET /api/shifts': () => (failing ? { status: 500, body: { error: 'Down.' } } : { body: [MORNING, NEXT_DAY] }),
    })
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    fireEvent.click(button('Day'))
    await waitFor(() => expect(card('s1')).not.toBeNull())

    failing = true
    await act(() => vi.advanceTimersByTimeAsync(60_000))
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(2))
    await waitFor(() => expect(logged).toHaveBeenCalledWith('Schedule could not be loaded', expect.anything()))
    expect(card('s1')).not.toBeNull()
  })

  it('opens the detail panel of the selected shift, which follows each load', async () => {
    let notes = 'Bring keys'
    const routes = baseRoutes()
    open({
      ...routes,
      'GET /api/shifts': () => ({ body: [{ ...MORNING, notes }, NEXT_DAY] }),
      'GET /api/shifts/s1/assignments': { body: [{ id: 'a1', staff_id: 'st1', staff_name: 'Ann Lee' }] },
    })
    fireEvent.click(button('Day'))
    await waitFor(() => expect(card('s1')).not.toBeNull())
    fireEvent.keyDown(card('s1')!, { key: 'Enter' })

    const panel = screen.getByRole('complementary', { name: 'Shift details' })
    expect(within(panel).getByText('Thu, Mar 5')).toBeTruthy()
    expect(within(panel).getByText('2:00 PM – 6:00 PM UTC')).toBeTruthy()
    expect(within(panel).getByText('Published')).toBeTruthy()
    expect(within(panel).getByText('Bring keys')).toBeTruthy()
    await waitFor(() => expect(within(panel).getByText('Ann Lee')).toBeTruthy())
    expect(within(panel).getByText('Acme Care')).toBeTruthy()

    notes = 'Keys at reception'
    await act(() => vi.advanceTimersByTimeAsync(60_000))
    await waitFor(() => expect(within(panel).getByText('Keys at reception')).toBeTruthy())

    fireEvent.click(within(panel).getByRole('button', { name: 'Close' }))
    expect(screen.queryByRole('complementary', { name: 'Shift details' })).toBeNull()
  })

  it('opens a list shift outside the loaded days by reading it and its staff', async () => {
    const later = shift('s9', '2026-04-20T14:00:00.000Z', '2026-04-20T18:00:00.000Z')
    open({
      ...baseRoutes(),
      'GET /api/shifts/details': {
        body: [
          {
            shift_id: 's9',
            start_at: later.start_at,
            end_at: later.end_at,
            actual_start_at: null,
            actual_end_at: null,
            status: 'published',
            series_id: null,
            location_id: null,
            location_name: null,
            client_name: 'Acme Care',
            service_type_name: null,
            staff_names: 'Ann Lee',
            notes: null,
            payroll_approved: false,
            billing_approved: false,
            open_for_pickup: false,
          },
        ],
      },
      'GET /api/shifts/s9': { body: later },
      'GET /api/shifts/s9/assignments': { body: [{ id: 'a1', staff_id: 'st1', staff_name: 'Ann Lee' }] },
    })
    fireEvent.click(button('List'))
    const row = await screen.findByRole('row', { name: /Shift/ })
    fireEvent.click(within(row).getAllByRole('cell')[1]!)
    const panel = await screen.findByRole('complementary', { name: 'Shift details' })
    expect(within(panel).getByText('Mon, Apr 20')).toBeTruthy()
    await waitFor(() => expect(within(panel).getByText('Ann Lee')).toBeTruthy())
  })

  it('offers "AI Schedule" only when the device answers that its model is available', async () => {
    open()
    await waitFor(() => expect(screen.getByText('Mar 5 – Mar 11, 2026')).toBeTruthy())
    await act(() => vi.advanceTimersByTimeAsync(10))
    expect(screen.queryByRole('button', { name: 'AI Schedule' })).toBeNull()
  })

  it.each([
    [true, true],
    [false, false],
    ['yes', false],
  ])('a native answer of %o shows the button: %o', async (answer, shown) => {
    window.__TANDOR_NATIVE__ = { invoke: vi.fn(async () => answer) }
    open()
    if (shown) expect(await screen.findByRole('button', { name: 'AI Schedule' })).toBeTruthy()
    else {
      await act(() => vi.advanceTimersByTimeAsync(10))
      expect(screen.queryByRole('button', { name: 'AI Schedule' })).toBeNull()
    }
  })

  it('copies last week into the window and reloads when done', async () => {
    const { ranges } = open({
      ...baseRoutes(),
      'POST /api/shifts/copy-week': {
        body: { shifts_created: 2, duplicates_skipped: 0, assignments_copied: 0, assignments_skipped: 0 },
      },
    })
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(1))
    fireEvent.click(button('Copy last week'))
    const dialog = screen.getByRole('dialog', { name: 'Copy last week' })
    expect(dialog.textContent).toContain('Feb 26 – Mar 4')
    expect(dialog.textContent).toContain('Mar 5 – Mar 11')
    fireEvent.click(within(dialog).getByRole('button', { name: 'Copy shifts' }))
    fireEvent.click(await screen.findByRole('button', { name: 'Done' }))
    await waitFor(() => expect(ranges('/api/shifts')).toHaveLength(2))
    expect(screen.queryByRole('dialog')).toBeNull()
  })
})
