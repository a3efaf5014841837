import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import type { ClaimRow, SwapRequest, TimeOffRequest } from './api'
import { RequestsPage } from './RequestsPage'

// The device is in New York (vitest.config.ts); the shifts are too, so no
// zone suffix is shown.

const SHIFT = {
  timezone: 'America/New_York',
  location_name: 'Harbour House',
  service_type_name: 'Personal care',
  service_type_color: '#7367F0',
  created_at: '2026-03-01T10:00:00.000Z',
}

const SWAPS: SwapRequest[] = [
  {
    ...SHIFT,
    id: 'sw1',
    status: 'pending',
    requester_name: 'Ann Lee',
    target_name: null,
    shift_start_at: '2026-03-02T14:00:00.000Z',
    shift_end_at: '2026-03-02T22:00:00.000Z',
    note: 'Family wedding',
  },
  {
    ...SHIFT,
    id: 'sw2',
    status: 'accepted_by_staff',
    requester_name: 'Bo Diaz',
    target_name: 'Dee Moss',
    shift_start_at: '2026-03-03T14:00:00.000Z',
    shift_end_at: '2026-03-03T22:00:00.000Z',
    note: 'Exam day',
  },
  {
    ...SHIFT,
    id: 'sw3',
    status: 'approved',
    requester_name: 'Eve Hart',
    target_name: 'Fay Ng',
    shift_start_at: '2026-03-04T14:00:00.000Z',
    shift_end_at: '2026-03-04T22:00:00.000Z',
    note: null,
  },
]

const CLAIMS: ClaimRow[] = [
  {
    ...SHIFT,
    id: 'cl1',
    shift_id: 'sh9',
    staff_name: 'Gus Kim',
    status: 'pending',
    note: 'Happy to help',
    outside_availability: true,
    would_exceed_weekly_limit: true,
    start_at: '2026-03-05T14:00:00.000Z',
    end_at: '2026-03-05T22:00:00.000Z',
  },
  {
    ...SHIFT,
    id: 'cl2',
    shift_id: 'sh8',
    staff_name: 'Hal Ito',
    status: 'declined',
    note: null,
    outside_availability: false,
    would_exceed_weekly_limit: false,
    start_at: '2026-03-06T14:00:00.000Z',
    end_at: '2026-03-06T22:00:00.000Z',
  },
]

const TIME_OFF: TimeOffRequest[] = [
  {
    id: 'to1',
    staff_name: 'Ida Ruiz',
    kind: 'vacation',
    reason: 'Trip',
    start_date: '2026-03-09',
    end_date: '2026-03-13',
    conflicting_shift_count: 2,
    status: 'pending',
    created_at: '2026-03-01T10:00:00.000Z',
  },
  {
    id: 'to2',
    staff_name: 'Jo Wu',
    kind: 'sick',
    reason: null,
    start_date: '2026-03-10',
    end_date: '2026-03-10',
    conflicting_shift_count: 0,
    status: 'pending',
    created_at: '2026-03-01T10:00:00.000Z',
  },
]

const ALL_KEYS = ['requests.view', 'swaps.manage', 'claims.manage', 'time_off.manage']

function signIn(permissions: string[] = ALL_KEYS) {
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions })
}

beforeEach(() => signIn())
afterEach(() => vi.unstubAllGlobals())

async function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/swap-requests': { body: SWAPS },
    'GET /api/claims': { body: CLAIMS },
    'GET /api/time-off': { body: TIME_OFF },
    ...routes,
  })
  render(<RequestsPage />)
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  await screen.findByRole('tablist')
  return { user: userEvent.setup(), fetchMock, calls }
}

const table = (name: string) => screen.getByRole('table', { name })
const rowOf = (name: string) => screen.getByText(name).closest('tr') as HTMLElement
const failWithoutReply = () => {
  throw new TypeError('Failed to fetch')
}

describe('loading and counts', () => {
  it('shows "Loading…" until the three lists arrive, then the counts of each tab and their sum', async () => {
    stubService({
      'GET /api/swap-requests': { body: SWAPS },
      'GET /api/claims': { body: CLAIMS },
      'GET /api/time-off': { body: TIME_OFF },
    })
    render(<RequestsPage />)
    expect(screen.getByText('Loading…')).toBeTruthy()
    await screen.findByRole('tablist')
    expect(screen.queryByText('Loading…')).toBeNull()
    // 2 swaps needing review + 1 pending claim + 2 pending time off.
    expect((screen.getByLabelText('5 awaiting a decision')).textContent).toContain('5')
    expect(screen.getByRole('tab', { name: 'Shift Swaps2' }).getAttribute('aria-selected')).toBe('true')
    expect(screen.getByRole('tab', { name: 'Open Shifts1' })).toBeTruthy()
    expect(screen.getByRole('tab', { name: 'Time Off2' })).toBeTruthy()
  })

  it('shows no badge and no tab counts when nothing awaits a decision, and each empty state', async () => {
    const { user } = await open({
      'GET /api/swap-requests': { body: [] },
      'GET /api/claims': { body: [] },
      'GET /api/time-off': { body: [] },
    })
    expect(screen.queryByLabelText(/awaiting a decision/)).toBeNull()
    expect(screen.getByRole('tab', { name: 'Shift Swaps' })).toBeTruthy()
    expect(screen.getByText('No swap requests found')).toBeTruthy()
    expect(screen.getByText('Nothing pending your approval.')).toBeTruthy()
    await user.click(screen.getByRole('tab', { name: 'Open Shifts' }))
    expect(screen.getByText('No open-shift claims found')).toBeTruthy()
    await user.click(screen.getByRole('tab', { name: 'Time Off' }))
    expect(screen.getByText('No time-off requests found')).toBeTruthy()
    expect(screen.getByText('Nothing pending your approval. Staff request time off from the mobile app.')).toBeTruthy()
  })

  it('keeps the lists it has when a refresh fails, and shows the new ones when it succeeds', async () => {
    let swapsReply: () => { status?: number; body?: unknown } = () => ({ body: SWAPS })
    const { user, calls } = await open({ 'GET /api/swap-requests': () => swapsReply() })
    swapsReply = () => ({ status: 500, body: { error: 'Boom' } })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await user.click(screen.getByRole('button', { name: 'Refresh' }))
    await waitFor(() => expect(calls('GET /api/swap-requests')).toHaveLength(2))
    expect(screen.getByText('Ann Lee')).toBeTruthy()
    expect(screen.queryByText('Boom')).toBeNull()

    swapsReply = () => ({ body: [] })
    await user.click(screen.getByRole('button', { name: 'Refresh' }))
    expect(await screen.findByText('No swap requests found')).toBeTruthy()
    expect(calls('GET /api/claims')).toHaveLength(3)
    expect(calls('GET /api/time-off')).toHaveLength(3)
  })
})

describe('Shift Swaps', () => {
  it('lists the swaps needing review with their shift, covering colleague and pills', async () => {
    await open()
    const swaps = table('Shift Swaps')
    expect(within(swaps).getAllByRole('columnheader').map((h) => h.textContent)).toEqual([
      'Requested by',
      'Covering',
      'Shift',
      'Status',
      'Submitted',
      'Actions',
    ])
    expect(within(swaps).queryByText('Eve Hart')).toBeNull()
    const first = rowOf('Ann Lee')
    expect(within(first).getByText('Unassigned')).toBeTruthy()
    expect(within(first).getByText('Mon 2 Mar')).toBeTruthy()
    expect(within(first).getByText('9:00 AM \u2013 5:00 PM')).toBeTruthy()
    expect(within(first).getByText('Harbour House')).toBeTruthy()
    expect(within(first).getByText('Personal care')).toBeTruthy()
    expect(within(first).getByText('Awaiting Staff')).toBeTruthy()
    const second = rowOf('Bo Diaz')
    expect(within(second).getByText('Dee Moss')).toBeTruthy()
    expect(within(second).getByTitle('Staff accepted')).toBeTruthy()
    expect(within(second).getByText('Staff Accepted')).toBeTruthy()
    expect((within(second).getByRole('button', { name: 'Approve' }) as HTMLButtonElement).disabled).toBe(false)
    expect(screen.getByText('2 requests')).toBeTruthy()
  })

  it('approves in place without a reload, so the row leaves the Needs Review view at once', async () => {
    const { user, calls } = await open({ 'POST /api/swap-requests/sw2/approve': { body: {} } })
    await user.click(within(rowOf('Bo Diaz')).getByRole('button', { name: 'Approve' }))
    await waitFor(() => expect(screen.queryByText('Bo Diaz')).toBeNull())
    expect(calls('POST /api/swap-requests/sw2/approve')).toHaveLength(1)
    expect(calls('GET /api/swap-requests')).toHaveLength(1)
    expect(screen.getByRole('tab', { name: 'Shift Swaps1' })).toBeTruthy()

    await user.click(screen.getByRole('button', { name: /^Approved/ }))
    expect(within(rowOf('Bo Diaz')).getByText('Approved')).toBeTruthy()
    expect(within(rowOf('Bo Diaz')).getByText('\u2014')).toBeTruthy()
  })

  it('rejects in place', async () => {
    await open({ 'POST /api/swap-requests/sw1/reject': { status: 204 } })
    const user = userEvent.setup()
    await user.click(within(rowOf('Ann Lee')).getByRole('button', { name: 'Reject' }))
    await waitFor(() => expect(screen.queryByText('Ann Lee')).toBeNull())
    await user.click(screen.getByRole('button', { name: /^Rejected/ }))
    expect(within(rowOf('Ann Lee')).getByText('Rejected')).toBeTruthy()
  })

  it.each([
    ['approve', 'Approve', { status: 409, body: { error: 'The shift has already started.' } }, 'The shift has already started.'],
    ['approve', 'Approve', failWithoutReply, 'Failed to approve'],
    ['reject', 'Reject', failWithoutReply, 'Failed to reject'],
  ] as const)('a refused %s shows a closable red bar and leaves the row', async (action, button, reply, text) => {
    const { user } = await open({ [`POST /api/swap-requests/sw1/${action}`]: reply })
    await user.click(within(rowOf('Ann Lee')).getByRole('button', { name: button }))
    expect((await screen.findByRole('alert')).textContent).toContain(text)
    expect(within(rowOf('Ann Lee')).getByText('Awaiting Staff')).toBeTruthy()
    await user.click(screen.getByRole('button', { name: 'Dismiss' }))
    expect(screen.queryByRole('alert')).toBeNull()
  })

  it('disables both buttons of the row being decided', async () => {
    let answer: (r: { body: unknown }) => void = () => {}
    const pending = new Promise<{ body: unknown }>((resolve) => (answer = resolve))
    stubService({
      'GET /api/swap-requests': { body: SWAPS },
      'GET /api/claims': { body: [] },
      'GET /api/time-off': { body: [] },
    })
    const fetchMock = vi.mocked(fetch)
    const plain = fetchMock.getMockImplementation()!
    fetchMock.mockImplementation(async (input, init) =>
      String(input).endsWith('/sw1/approve')
        ? new Response(JSON.stringify((await pending).body), { headers: { 'Content-Type': 'application/json' } })
        : plain(input as string, init),
    )
    render(<RequestsPage />)
    const user = userEvent.setup()
    await user.click(within(await screen.findByRole('row', { name: /Ann Lee/ })).getByRole('button', { name: 'Approve' }))
    expect((within(rowOf('Ann Lee')).getByRole('button', { name: 'Approve' }) as HTMLButtonElement).disabled).toBe(true)
    expect((within(rowOf('Ann Lee')).getByRole('button', { name: 'Reject' }) as HTMLButtonElement).disabled).toBe(true)
    expect((within(rowOf('Bo Diaz')).getByRole('button', { name: 'Approve' }) as HTMLButtonElement).disabled).toBe(false)
    answer({ body: {} })
    await waitFor(() => expect(screen.queryByText('Ann Lee')).toBeNull())
  })

  it('opens one note at a time below its row, and closes it on a second click', async () => {
    const { user } = await open()
    await user.click(screen.getByText('Ann Lee'))
    expect(screen.getByText('Note')).toBeTruthy()
    expect(screen.getByText('\u201cFamily wedding\u201d')).toBeTruthy()
    await user.click(screen.getByText('Bo Diaz'))
    expect(screen.queryByText('\u201cFamily wedding\u201d')).toBeNull()
    expect(screen.getByText('\u201cExam day\u201d')).toBeTruthy()
    await user.click(screen.getByText('Bo Diaz'))
    expect(screen.queryByText('Note')).toBeNull()
  })

  it('shows "—" for every action without swaps.manage', async () => {
    signIn(['requests.view', 'claims.manage', 'time_off.manage'])
    await open()
    expect(within(table('Shift Swaps')).queryByRole('button', { name: 'Approve' })).toBeNull()
    expect(within(rowOf('Ann Lee')).getByText('\u2014')).toBeTruthy()
  })
})

describe('filters', () => {
  it('searches all tabs with one field, counting chips without the search', async () => {
    const { user } = await open()
    await user.type(screen.getByRole('searchbox', { name: 'Search by name, location…' }), '  MOSS ')
    expect(screen.queryByText('Ann Lee')).toBeNull()
    expect(screen.getByText('Bo Diaz')).toBeTruthy()
    expect(screen.getByText('1 request')).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Needs Review2' }).getAttribute('aria-pressed')).toBe('true')
    expect(screen.getByRole('button', { name: 'All3' })).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Rejected' })).toBeTruthy()

    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    expect((screen.getByRole('searchbox') as HTMLInputElement).value).toBe('  MOSS ')
    expect(screen.getByText('No time-off requests found')).toBeTruthy()
    expect(screen.getByText('0 requests')).toBeTruthy()

    await user.click(screen.getByRole('button', { name: 'Clear search' }))
    expect(screen.getByText('Ida Ruiz')).toBeTruthy()
    await user.type(screen.getByRole('searchbox'), 'sick')
    expect(screen.getByText('Jo Wu')).toBeTruthy()
    expect(screen.queryByText('Ida Ruiz')).toBeNull()
  })

  it('keeps a chip per tab and tells to adjust the filter off the default chip', async () => {
    const { user } = await open()
    await user.click(screen.getByRole('button', { name: 'Rejected' }))
    expect(screen.getByText('Try adjusting the filter.')).toBeTruthy()
    await user.click(screen.getByRole('tab', { name: /^Open Shifts/ }))
    expect(screen.getByRole('button', { name: 'Pending1' }).getAttribute('aria-pressed')).toBe('true')
    expect(screen.getByText('1 claim')).toBeTruthy()
    await user.click(screen.getByRole('tab', { name: /^Shift Swaps/ }))
    expect(screen.getByRole('button', { name: 'Rejected' }).getAttribute('aria-pressed')).toBe('true')
  })
})

describe('Open Shifts', () => {
  it('shows the claimant with their note, the flags and the pill', async () => {
    const { user } = await open()
    await user.click(screen.getByRole('tab', { name: /^Open Shifts/ }))
    const row = rowOf('Gus Kim')
    expect(within(row).getByText('\u201cHappy to help\u201d')).toBeTruthy()
    expect(within(row).getByText('Outside availability')).toBeTruthy()
    expect(within(row).getByText('Overtime risk')).toBeTruthy()
    expect(within(row).getByText('Pending')).toBeTruthy()
    expect(within(row).getByText('Thu 5 Mar')).toBeTruthy()

    await user.click(screen.getByRole('button', { name: /^All/ }))
    const declined = rowOf('Hal Ito')
    expect(within(declined).getByText('Declined')).toBeTruthy()
    expect(within(declined).getAllByText('\u2014')).toHaveLength(2)
  })

  it.each([
    ['approve', 'Approve'],
    ['decline', 'Decline'],
  ])('%s sends its call and reloads all three lists', async (action, button) => {
    const { user, calls } = await open({ [`POST /api/claims/cl1/${action}`]: { body: {} } })
    await user.click(screen.getByRole('tab', { name: /^Open Shifts/ }))
    await user.click(within(rowOf('Gus Kim')).getByRole('button', { name: button }))
    await waitFor(() => expect(calls('GET /api/claims')).toHaveLength(2))
    expect(calls(`POST /api/claims/cl1/${action}`)).toHaveLength(1)
    await waitFor(() => expect(calls('GET /api/swap-requests')).toHaveLength(2))
    expect(calls('GET /api/time-off')).toHaveLength(2)
    // The page asks for every claim, whatever its status.
    expect(calls('GET /api/claims').every(([url]) => new URL(url).search === '')).toBe(true)
  })

  it.each([
    [{ status: 409, body: { error: 'Claim is no longer pending.' } }, 'Claim is no longer pending.'],
    [failWithoutReply, 'Failed to update claim'],
  ] as const)('a refused decision shows its text and still reloads', async (reply, text) => {
    const { user, calls } = await open({ 'POST /api/claims/cl1/approve': reply })
    await user.click(screen.getByRole('tab', { name: /^Open Shifts/ }))
    await user.click(within(rowOf('Gus Kim')).getByRole('button', { name: 'Approve' }))
    expect((await screen.findByRole('alert')).textContent).toContain(text)
    await waitFor(() => expect(calls('GET /api/claims')).toHaveLength(2))
  })

  it('shows "—" for actions without claims.manage', async () => {
    signIn(['requests.view'])
    const { user } = await open()
    await user.click(screen.getByRole('tab', { name: /^Open Shifts/ }))
    expect(within(table('Open Shifts')).queryByRole('button', { name: 'Approve' })).toBeNull()
  })
})

describe('Time Off', () => {
  it('shows one date for one day and two for a range, the kind and the conflicts', async () => {
    const { user } = await open()
    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    expect(within(table('Time Off')).getAllByRole('columnheader').map((h) => h.textContent)).toEqual([
      'Staff',
      'Dates',
      'Type',
      'Conflicts',
      'Status',
      'Submitted',
      'Actions',
    ])
    const range = rowOf('Ida Ruiz')
    expect(within(range).getByText('Mon 9 Mar \u2013 Fri 13 Mar')).toBeTruthy()
    expect(within(range).getByText('Vacation')).toBeTruthy()
    expect(within(range).getByText('2 shifts assigned')).toBeTruthy()
    expect(within(range).getByText('\u201cTrip\u201d')).toBeTruthy()
    const day = rowOf('Jo Wu')
    expect(within(day).getByText('Tue 10 Mar')).toBeTruthy()
    expect(within(day).getByText('Sick')).toBeTruthy()
  })

  it.each([
    [2, 'Approved \u2014 heads up: 2 shifts are still assigned to this person inside the range. Reassign or cancel them from the Schedule.'],
    [1, 'Approved \u2014 heads up: 1 shift is still assigned to this person inside the range. Reassign or cancel them from the Schedule.'],
    [0, null],
  ])('approving over %i assigned shifts', async (n, notice) => {
    const { user, calls } = await open({
      'POST /api/time-off/to1/approve': { body: { conflicting_shifts: Array.from({ length: n }, (_, i) => ({ id: `s${i}` })) } },
    })
    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    await user.click(within(rowOf('Ida Ruiz')).getByRole('button', { name: 'Approve' }))
    await waitFor(() => expect(calls('GET /api/time-off')).toHaveLength(2))
    expect(JSON.parse(String(calls('POST /api/time-off/to1/approve')[0]?.[1]?.body))).toEqual({ manager_note: null })
    if (notice === null) expect(screen.queryByRole('status')).toBeNull()
    else expect((screen.getByRole('status')).textContent).toContain(notice)
  })

  it('clears the conflict notice when the next decision starts, and declines with a null note', async () => {
    const { user, calls } = await open({
      'POST /api/time-off/to1/approve': { body: { conflicting_shifts: [{ id: 's1' }] } },
      'POST /api/time-off/to2/decline': { body: {} },
    })
    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    await user.click(within(rowOf('Ida Ruiz')).getByRole('button', { name: 'Approve' }))
    expect(await screen.findByRole('status')).toBeTruthy()
    await user.click(within(rowOf('Jo Wu')).getByRole('button', { name: 'Decline' }))
    await waitFor(() => expect(calls('POST /api/time-off/to2/decline')).toHaveLength(1))
    expect(screen.queryByRole('status')).toBeNull()
    expect(JSON.parse(String(calls('POST /api/time-off/to2/decline')[0]?.[1]?.body))).toEqual({ manager_note: null })
  })

  it.each([
    [{ status: 400, body: { error: 'Request is not pending.' } }, 'Request is not pending.'],
    [failWithoutReply, 'Failed to update request'],
  ] as const)('a refused decision shows its text and reloads', async (reply, text) => {
    const { user, calls } = await open({ 'POST /api/time-off/to2/decline': reply })
    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    await user.click(within(rowOf('Jo Wu')).getByRole('button', { name: 'Decline' }))
    expect((await screen.findByRole('alert')).textContent).toContain(text)
    await waitFor(() => expect(calls('GET /api/time-off')).toHaveLength(2))
  })

  it('shows "—" in Actions without time_off.manage', async () => {
    signIn(['requests.view', 'swaps.manage', 'claims.manage'])
    const { user } = await open()
    await user.click(screen.getByRole('tab', { name: /^Time Off/ }))
    expect(within(table('Time Off')).queryByRole('button', { name: /Approve|Decline/ })).toBeNull()
    expect(within(rowOf('Jo Wu')).getAllByText('\u2014')).toHaveLength(2)
  })
})
