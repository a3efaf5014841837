import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import { AttendancePage } from './AttendancePage'
import { lateArrival, missedShift } from './fixtures.test-util'

// The device is in New York (see vitest.config.ts).
const NOW = new Date('2026-03-03T15:00:00.000Z')

const PENDING = missedShift({
  id: 'ns1',
  staff_name: 'Ann Lee',
  client_name: 'Acme Care',
  location_name: 'Depot',
  service_type_name: 'Personal care',
  flagged_at: '2026-03-03T13:00:00.000Z',
  source: 'manual',
})
const ANSWERED = missedShift({
  id: 'ns2',
  staff_name: 'Bo Diaz',
  timezone: 'America/Los_Angeles',
  staff_responded_at: '2026-03-03T10:00:00.000Z',
  staff_reason_code: 'transport',
  staff_reason: 'The bus never came.',
})
const EXCUSED = missedShift({
  id: 'ns3',
  staff_name: 'Cal Ng',
  resolution: 'excused',
  resolution_note: 'Doctor’s note seen',
  resolved_by_name: 'Jo Park',
  staff_responded_at: '2026-03-03T10:00:00.000Z',
  staff_reason_code: 'flat_tyre',
})

function signIn(permissions: string[]) {
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions })
}

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/no-shows': { body: [PENDING, ANSWERED] },
    'GET /api/no-shows/summary': { body: { pending: 2, unexcused: 5, excused: 1, worked: 3 } },
    'GET /api/attendance/late': { body: [] },
    ...routes,
  })
  render(<AttendancePage />)
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  const queries = () => calls('GET /api/no-shows').map(([url]) => new URL(url).search)
  const bodies = (key: string) => calls(key).map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime }), calls, queries, bodies }
}

const table = () => screen.getByRole('table', { name: 'Missed shifts' })
const row = (name: string) => within(table()).getByRole('row', { name })
const shownNames = () =>
  within(table())
    .queryAllByRole('row')
    .map((r) => r.getAttribute('aria-label'))
    .filter((name): name is string => name !== null)
const counter = (label: string) => screen.getByLabelText(label).querySelector('.counter-value')?.textContent

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
  signIn(['shifts.edit', 'reports.view'])
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('AttendancePage', () => {
  it('loads the review list, counts and late list, and shows each row', async () => {
    const { queries, calls } = open()
    expect(screen.getByText('Loading missed shifts…')).toBeTruthy()
    await waitFor(() => expect(shownNames()).toEqual(['Ann Lee', 'Bo Diaz']))
    expect(queries()).toEqual(['?resolution=pending'])
    expect(calls('GET /api/no-shows/summary')).toHaveLength(1)
    expect(calls('GET /api/attendance/late')).toHaveLength(1)
    expect(screen.getByText('Missed shifts · updated less than a minute ago')).toBeTruthy()
    expect(
      ['Needs review', 'Unexcused (90d)', 'Excused (90d)', 'Actually worked (90d)'].map((label) => counter(label)),
    ).toEqual(['2', '5', '1', '3'])
    expect(screen.queryByRole('region', { name: 'Running late' })).toBeNull()

    const ann = within(row('Ann Lee'))
    expect(ann.getByText('Flagged about 2 hours ago · by a manager')).toBeTruthy()
    expect(ann.getByText('Mon, Mar 2, 9:00 AM – 5:00 PM EST')).toBeTruthy()
    expect(ann.getByText('Acme Care · Depot · Personal care')).toBeTruthy()
    expect(ann.getByText('No response yet')).toBeTruthy()
    expect(ann.getByText('Needs review').className).toContain('amber')
    expect(ann.getByRole('button', { name: 'Review' })).toBeTruthy()

    const bo = within(row('Bo Diaz'))
    expect(bo.getByText('Flagged about 17 hours ago')).toBeTruthy()
    expect(bo.getByText('Mon, Mar 2, 6:00 AM – 2:00 PM PST')).toBeTruthy()
    expect(bo.getByText('—')).toBeTruthy()
    expect(bo.getByText('Transport problem')).toBeTruthy()
    expect(bo.getByText('The bus never came.')).toBeTruthy()
  })

  it('asks the service for the chosen outcome, with its empty texts', async () => {
    const { user, queries } = open({ 'GET /api/no-shows': { body: [] } })
    await waitFor(() => expect(within(table()).getByText('Nothing to review — no missed shifts outstanding.')).toBeTruthy())

    await user.click(screen.getByRole('button', { name: 'All' }))
    await waitFor(() => expect(within(table()).getByText('Nothing here.')).toBeTruthy())
    await user.click(screen.getByRole('button', { name: 'Worked' }))
    await waitFor(() => expect(queries()).toHaveLength(3))
    expect(queries()).toEqual(['?resolution=pending', '?resolution=all', '?resolution=worked'])
  })

  it('searches staff, site and client in the loaded rows', async () => {
    const { user, queries } = open()
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    const search = screen.getByRole('searchbox', { name: 'Search staff, site or client…' })
    await user.type(search, ' depot ')
    expect(shownNames()).toEqual(['Ann Lee'])
    await user.clear(search)
    await user.type(search, 'BO')
    expect(shownNames()).toEqual(['Bo Diaz'])
    await user.type(search, 'x')
    expect(within(table()).getByText('Nothing to review — no missed shifts outstanding.')).toBeTruthy()
    expect(queries()).toHaveLength(1)
  })

  it('shows resolved rows with their outcome, reviewer and note, and an unknown reason as its code', async () => {
    open({ 'GET /api/no-shows': { body: [EXCUSED] } })
    await waitFor(() => expect(shownNames()).toEqual(['Cal Ng']))
    const cal = within(row('Cal Ng'))
    expect(cal.getByText('excused').className).toContain('blue')
    expect(cal.getByText('Jo Park · Doctor’s note seen')).toBeTruthy()
    expect(cal.getByText('flat_tyre')).toBeTruthy()
    expect(cal.getByRole('button', { name: 'Change' })).toBeTruthy()
  })

  it('lists who is running late', async () => {
    open({
      'GET /api/attendance/late': {
        body: [
          lateArrival({ staff_id: 'a', staff_name: 'Dee Fox', minutes_late: 12, client_name: 'Acme Care', location_name: 'Depot' }),
          lateArrival({ staff_id: 'b', staff_name: 'Eli Moss', minutes_late: 25, location_name: 'Harbour' }),
          lateArrival({ staff_id: 'c', staff_name: 'Fay Lin', minutes_late: 40 }),
        ],
      },
    })
    const band = await screen.findByRole('region', { name: 'Running late' })
    expect(within(band).getByText('Running late now (3)')).toBeTruthy()
    expect(within(band).getByText('— not clocked in yet. Nothing is recorded unless the shift ends this way.')).toBeTruthy()
    const chips = [...band.querySelectorAll('.late-chip')].map((chip) => [...chip.children].map((c) => c.textContent))
    expect(chips).toEqual([
      ['Dee Fox', '12 min late', 'Acme Care'],
      ['Eli Moss', '25 min late', 'Harbour'],
      ['Fay Lin', '40 min late'],
    ])
  })

  it('records an outcome without a blank note, then reloads', async () => {
    const { user, bodies, queries } = open({ 'POST /api/no-shows/ns1/resolve': { body: {} } })
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    await user.click(within(row('Ann Lee')).getByRole('button', { name: 'Review' }))

    const dialog = screen.getByRole('dialog', { name: 'Missed shift' })
    expect(within(dialog).getByText('Ann Lee · Mon, Mar 2, 9:00 AM – 5:00 PM EST')).toBeTruthy()
    expect(within(dialog).queryByText('Their explanation')).toBeNull()
    const save = within(dialog).getByRole('button', { name: 'Save outcome' })
    expect(save).toHaveProperty('disabled', true)
    expect(within(dialog).getByPlaceholderText('What was agreed, who was told…')).toHaveProperty('value', '')

    await user.click(within(dialog).getByRole('button', { name: /They actually worked it/ }))
    await user.type(within(dialog).getByLabelText('Note (optional)'), '   ')
    await user.click(save)
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('POST /api/no-shows/ns1/resolve')).toEqual([{ resolution: 'worked' }])
    await waitFor(() => expect(queries()).toHaveLength(2))
  })

  it('changes an outcome starting from the current one and its note', async () => {
    const { user, bodies } = open({
      'GET /api/no-shows': { body: [EXCUSED] },
      'POST /api/no-shows/ns3/resolve': { body: {} },
    })
    await waitFor(() => expect(shownNames()).toHaveLength(1))
    await user.click(screen.getByRole('button', { name: 'Change' }))
    const dialog = screen.getByRole('dialog', { name: 'Missed shift' })
    const explanation = within(dialog).getByRole('group', { name: 'Their explanation' })
    expect(explanation.textContent).toContain('flat_tyre')
    expect(within(dialog).getByRole('button', { name: /^Excused/ }).getAttribute('aria-pressed')).toBe('true')
    const note = within(dialog).getByLabelText('Note (optional)')
    expect(note).toHaveProperty('value', 'Doctor’s note seen')

    await user.click(within(dialog).getByRole('button', { name: /^Unexcused/ }))
    await user.clear(note)
    await user.type(note, '  No note came in. ')
    await user.click(within(dialog).getByRole('button', { name: 'Save outcome' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('POST /api/no-shows/ns3/resolve')).toEqual([{ resolution: 'unexcused', note: 'No note came in.' }])
  })

  it('keeps the dialog open with the service’s words when saving fails', async () => {
    const { user, queries } = open({
      'POST /api/no-shows/ns1/resolve': { status: 403, body: { error: 'You may not review missed shifts.' } },
    })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    await user.click(within(row('Ann Lee')).getByRole('button', { name: 'Review' }))
    const dialog = screen.getByRole('dialog', { name: 'Missed shift' })
    await user.click(within(dialog).getByRole('button', { name: /^Excused/ }))
    await user.click(within(dialog).getByRole('button', { name: 'Save outcome' }))
    expect((await within(dialog).findByRole('alert')).textContent).toBe('You may not review missed shifts.')
    expect(within(dialog).getByRole('button', { name: 'Save outcome' })).toHaveProperty('disabled', false)
    expect(queries()).toHaveLength(1)
  })

  it('removes a flag only after the confirmation', async () => {
    const { user, calls, queries } = open({ 'DELETE /api/no-shows/ns2': { status: 204 } })
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true)
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    const remove = within(row('Bo Diaz')).getByRole('button', { name: 'Remove flag — this wasn\'t a no-show' })

    await user.click(remove)
    expect(confirm).toHaveBeenLastCalledWith('Remove the missed-shift flag for Bo Diaz? The shift goes back to scheduled.')
    expect(calls('DELETE /api/no-shows/ns2')).toHaveLength(0)

    await user.click(remove)
    await waitFor(() => expect(calls('DELETE /api/no-shows/ns2')).toHaveLength(1))
    await waitFor(() => expect(queries()).toHaveLength(2))
  })

  it('shows a refused removal in the service’s words', async () => {
    open({ 'DELETE /api/no-shows/ns2': { status: 409, body: { error: 'This flag was already removed.' } } })
    vi.spyOn(window, 'confirm').mockReturnValue(true)
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime })
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    await user.click(within(row('Bo Diaz')).getByRole('button', { name: 'Remove flag — this wasn\'t a no-show' }))
    expect((await screen.findByRole('alert')).textContent).toBe('This flag was already removed.')
  })

  it('offers no review actions without shifts.edit', async () => {
    signIn(['reports.view'])
    open()
    await waitFor(() => expect(shownNames()).toHaveLength(2))
    expect(within(table()).queryAllByRole('columnheader')).toHaveLength(4)
    expect(screen.queryByRole('button', { name: 'Review' })).toBeNull()
    expect(screen.queryByRole('button', { name: /Remove flag/ })).toBeNull()
  })

  it('reloads every minute and on the refresh button; a failed load keeps what is shown', async () => {
    let failing = false
    const { user, calls, queries } = open({
      'GET /api/no-shows/summary': () =>
        failing ? { status: 500, body: { error: 'Down.' } } : { body: { pending: 2, unexcused: 0, excused: 0, worked: 0 } },
    })
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    await waitFor(() => expect(shownNames()).toHaveLength(2))

    await act(() => vi.advanceTimersByTimeAsync(60_000))
    await waitFor(() => expect(queries()).toHaveLength(2))
    expect(calls('GET /api/attendance/late')).toHaveLength(2)

    failing = true
    await act(() => vi.advanceTimersByTimeAsync(2 * 60_000))
    await user.click(screen.getByRole('button', { name: 'Refresh' }))
    await waitFor(() => expect(queries()).toHaveLength(5))
    await waitFor(() => expect(logged).toHaveBeenCalledWith('Attendance could not be loaded', expect.anything()))
    expect(shownNames()).toEqual(['Ann Lee', 'Bo Diaz'])
    expect(counter('Needs review')).toBe('2')
    expect(screen.getByText('Missed shifts · updated 2 minutes ago')).toBeTruthy()
  })
})
