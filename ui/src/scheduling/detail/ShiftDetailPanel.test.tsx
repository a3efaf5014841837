import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { resetZoneCacheForTests } from '../../frame/timeZones'
import { stubService, type RouteTable } from '../../testService'
import { loadTestZones, shift } from '../board/boardFixtures.test-util'
import type { Shift } from '../types'
import { ShiftDetailPanel } from './ShiftDetailPanel'
import { candidate } from './testCandidates'

// The device and the organisation are in New York. The shift starts on
// Monday 2 March 2026 at 9:00; "now" is whatever the machine says, so the
// fixtures lie in the past.

const SINGLE = shift({
  id: 'sh1',
  start_at: '2026-03-02T14:00:00.000Z',
  end_at: '2026-03-02T22:00:00.000Z',
  status: 'draft',
  service_type_id: 'st1',
  notes: 'Side door',
  break_minutes: 30,
})
const OCCURRENCE: Shift = { ...SINGLE, id: 'sh2', series_id: 'ser1' }

const CANDIDATES = [
  candidate({
    staff_id: 'ann',
    full_name: 'Ann Lee',
    score: 95,
    required_skill_count: 2,
    matching_skill_count: 1,
    missing_skills: ['CPR'],
  }),
  candidate({ staff_id: 'bo', full_name: 'Bo Diaz', score: 135 }),
]

beforeAll(loadTestZones)
afterAll(resetZoneCacheForTests)
beforeEach(() =>
  useSession.setState({
    token: 't',
    userId: 'me',
    fullName: 'Me',
    role: 'scheduler',
    orgId: 'org1',
    permissions: ['shifts.edit', 'requests.view', 'claims.manage'],
  }),
)
afterEach(() => vi.unstubAllGlobals())

function open(target: Shift, routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/shifts/sh1/assignments': { body: [] },
    'GET /api/shifts/sh2/assignments': { body: [] },
    'GET /api/shifts/sh1/recommendations': { body: CANDIDATES },
    'GET /api/shifts/sh2/recommendations': { body: CANDIDATES },
    'GET /api/service-types': {
      body: [{ id: 'st1', name: 'Personal care', color: '#7367F0', active: true, required_skills: ['CPR', 'Lift'] }],
    },
    'GET /api/settings/work-settings': { body: { breaks_enabled: true } },
    'GET /api/clients': { body: [] },
    'GET /api/locations': { body: [] },
    'GET /api/claims': { body: [] },
    'GET /api/shifts/sh1/segments': { body: [] },
    'GET /api/shifts/sh2/segments': { body: [] },
    'GET /api/shifts/sh1/clock-events': { body: [] },
    'GET /api/shifts/sh2/clock-events': { body: [] },
    ...routes,
  })
  const onUpdated = vi.fn(async () => {})
  const onClose = vi.fn()
  render(<ShiftDetailPanel shift={target} onClose={onClose} onUpdated={onUpdated} />)
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  const bodies = (key: string) => calls(key).map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup(), fetchMock, calls, bodies, onUpdated, onClose }
}

const section = (name: string) => screen.getByRole('region', { name })

describe('ShiftDetailPanel', () => {
  it('shows the header, status row, facts and empty staffing sections', async () => {
    open(SINGLE)
    expect(screen.getByRole('heading', { name: 'Mon, Mar 2' })).toBeTruthy()
    expect(screen.getByText('9:00 AM – 5:00 PM')).toBeTruthy()
    expect(screen.getByText('Draft').className).toContain('grey')
    expect(screen.queryByText('Recurring')).toBeNull()
    expect(screen.getByRole('button', { name: 'Publish' })).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Delete' }).title).toBe('Delete shift permanently')
    expect(await screen.findByText('Personal care')).toBeTruthy()
    expect(screen.getByText('Lift')).toBeTruthy()
    expect(screen.getByText('Paid break: 30 min')).toBeTruthy()
    expect(screen.getByText('Side door')).toBeTruthy()
    expect(within(section('Assigned staff')).getByText('No staff assigned yet')).toBeTruthy()
    expect(within(section('Timesheet')).getByText('No clock events yet')).toBeTruthy()
    expect(within(section('Open-shift pickup')).getByText('Turn on to let staff claim this shift.')).toBeTruthy()
    const addStaff = section('Add staff')
    expect(await within(addStaff).findByText('Bo Diaz')).toBeTruthy()
  })

  it('publishes a series occurrence with the chosen scope after asking', async () => {
    const { user, bodies, onUpdated } = open(OCCURRENCE, { 'POST /api/shifts/sh2/publish': { body: {} } })
    expect(screen.getByText('Recurring')).toBeTruthy()
    await user.click(screen.getByRole('button', { name: 'Publish' }))
    const chooser = screen.getByRole('dialog', { name: 'Publish recurring shift' })
    expect(within(chooser).getByText('This shift is part of a series. Which shifts do you want to publish?')).toBeTruthy()
    await user.click(within(chooser).getByRole('button', { name: /This and following shifts/ }))
    await waitFor(() => expect(onUpdated).toHaveBeenCalledOnce())
    expect(bodies('POST /api/shifts/sh2/publish')).toEqual([{ scope: 'this_and_future' }])
    expect(screen.queryByRole('dialog')).toBeNull()
  })

  it('reports a refused publish with the service text', async () => {
    const { user, onUpdated } = open(SINGLE, {
      'POST /api/shifts/sh1/publish': { status: 403, body: { error: 'You may not publish shifts.' } },
    })
    await user.click(screen.getByRole('button', { name: 'Publish' }))
    expect(await screen.findByText('You may not publish shifts.')).toBeTruthy()
    expect(onUpdated).not.toHaveBeenCalled()
  })

  it('keeps the panel and shows "Can\'t delete shift" with the service text when deleting is refused', async () => {
    const refusal = 'This shift has payroll approval and cannot be deleted.'
    const { user, bodies, onClose, onUpdated } = open(SINGLE, {
      'DELETE /api/shifts/sh1': { status: 409, body: { error: refusal } },
    })
    await user.click(screen.getByRole('button', { name: 'Delete' }))
    const dialog = screen.getByRole('dialog', { name: 'Delete shift' })
    expect(within(dialog).queryByText('Which shifts?')).toBeNull()
    expect(within(dialog).queryByRole('textbox')).toBeNull()
    await user.click(within(dialog).getByRole('button', { name: 'Delete shift' }))
    const notice = await screen.findByRole('alert', { name: "Can't delete shift" })
    expect(within(notice).getByText(refusal)).toBeTruthy()
    expect(screen.queryByRole('dialog')).toBeNull()
    expect(bodies('DELETE /api/shifts/sh1')).toEqual([{ scope: 'this_only', reason: null, mode: 'delete' }])
    expect(onClose).not.toHaveBeenCalled()
    expect(onUpdated).not.toHaveBeenCalled()
    await user.click(within(notice).getByRole('button', { name: 'Close' }))
    expect(screen.queryByRole('alert', { name: "Can't delete shift" })).toBeNull()
  })

  it('cancels a series occurrence with the chosen scope and reason, then closes', async () => {
    const { user, bodies, onClose, onUpdated } = open(OCCURRENCE, { 'DELETE /api/shifts/sh2': { body: {} } })
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    const dialog = screen.getByRole('dialog', { name: 'Cancel shift' })
    expect(within(dialog).getByText('Mon, Mar 2 at 9:00 AM – 5:00 PM')).toBeTruthy()
    expect((within(dialog).getByRole('radio', { name: /This shift only/ }) as HTMLInputElement).checked).toBe(true)
    expect(within(dialog).getByText('Only this occurrence is cancelled')).toBeTruthy()
    await user.click(within(dialog).getByRole('radio', { name: /All shifts in series/ }))
    await user.type(within(dialog).getByPlaceholderText('E.g. Client unavailable, staff called in sick…'), 'Away')
    await user.click(within(dialog).getByRole('button', { name: 'Cancel shift' }))
    await waitFor(() => expect(onClose).toHaveBeenCalledOnce())
    expect(onUpdated).toHaveBeenCalledOnce()
    expect(bodies('DELETE /api/shifts/sh2')).toEqual([{ scope: 'all_in_series', reason: 'Away', mode: 'cancel' }])
  })

  it('assigns a candidate lacking skills and shows "Skill mismatch" until closed', async () => {
    let assigned: unknown[] = []
    const { user, bodies, calls, onUpdated } = open(SINGLE, {
      'GET /api/shifts/sh1/assignments': () => ({ body: assigned }),
      'POST /api/shifts/sh1/assignments': () => {
        assigned = [{ id: 'as1', staff_id: 'ann', staff_name: 'Ann Lee' }]
        return { body: { missing_skills: ['Ignored'] } }
      },
    })
    await user.click(await screen.findByPlaceholderText('Search all staff…'))
    await user.keyboard('ANN')
    await user.click(within(section('Add staff')).getByRole('button', { name: /Ann Lee/ }))
    const notice = await screen.findByRole('status', { name: 'Skill mismatch' })
    expect(within(notice).getByText('Missing: CPR')).toBeTruthy()
    expect(bodies('POST /api/shifts/sh1/assignments')).toEqual([{ staff_id: 'ann', scope: 'this_only' }])
    await waitFor(() => expect(onUpdated).toHaveBeenCalledOnce())
    expect(calls('GET /api/shifts/sh1/recommendations')).toHaveLength(2)
    const line = within(section('Assigned staff')).getByText('Ann Lee').closest('li')!
    expect(within(line).getByTitle('Missing: CPR').textContent).toBe('1')
    await user.click(within(notice).getByRole('button', { name: 'Close' }))
    expect(screen.queryByRole('status', { name: 'Skill mismatch' })).toBeNull()
  })

  it('asks for the scope naming the person when assigning on a series, and drops it on Cancel', async () => {
    const { user, calls } = open(OCCURRENCE)
    await user.click(await within(section('Add staff')).findByRole('button', { name: /Bo Diaz/ }))
    const chooser = screen.getByRole('dialog', { name: 'Assign staff' })
    expect(
      within(chooser).getByText('This shift is part of a series. Which shifts do you want to assign Bo Diaz to?'),
    ).toBeTruthy()
    await user.click(within(chooser).getByRole('button', { name: 'Cancel' }))
    expect(calls('POST /api/shifts/sh2/assignments')).toEqual([])
  })

  it('reports a refused assignment with the service text and keeps the lists', async () => {
    const { user, onUpdated } = open(SINGLE, {
      'POST /api/shifts/sh1/assignments': { status: 409, body: { error: 'Bo Diaz is already on a shift then.' } },
    })
    await user.click(await within(section('Add staff')).findByRole('button', { name: /Bo Diaz/ }))
    expect(await within(section('Add staff')).findByText('Bo Diaz is already on a shift then.')).toBeTruthy()
    expect(within(section('Assigned staff')).getByText('No staff assigned yet')).toBeTruthy()
    expect(onUpdated).not.toHaveBeenCalled()
  })

  it('offers a no-show for a started shift and sends it after the confirmation', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true)
    const { user, bodies, onUpdated } = open(SINGLE, {
      'GET /api/shifts/sh1/assignments': { body: [{ id: 'as1', staff_id: 'bo', staff_name: 'Bo Diaz' }] },
      'POST /api/shifts/sh1/no-show': { body: {} },
    })
    const staff = section('Assigned staff')
    await user.click(await within(staff).findByRole('button', { name: 'Mark as a no-show' }))
    expect(confirm).toHaveBeenCalledWith(
      'Mark Bo Diaz as a no-show for this shift? It moves to Attendance for review.',
    )
    await waitFor(() => expect(onUpdated).toHaveBeenCalledOnce())
    expect(bodies('POST /api/shifts/sh1/no-show')).toEqual([{ staff_id: 'bo', note: null }])
    expect(within(section('Open-shift pickup')).getByRole('checkbox', { name: 'Open' })).toHaveProperty('disabled', true)
  })

  it('lists clock events and clocks a clocked-in member out by hand', async () => {
    let events = [
      {
        id: 'e1',
        staff_id: 'bo',
        staff_name: 'Bo Diaz',
        event_type: 'clock_in',
        occurred_at: '2026-03-02T14:04:00.000Z',
        is_adjusted: true,
        original_occurred_at: '2026-03-02T14:10:00.000Z',
        adjusted_by_name: null,
      },
    ]
    const { user, bodies, onUpdated } = open(SINGLE, {
      'GET /api/shifts/sh1/assignments': { body: [{ id: 'as1', staff_id: 'bo', staff_name: 'Bo Diaz' }] },
      'GET /api/shifts/sh1/clock-events': () => ({ body: events }),
      'POST /api/clock-admin/out': () => {
        events = [...events, { ...events[0]!, id: 'e2', event_type: 'clock_out', is_adjusted: false }]
        return { body: {} }
      },
    })
    const sheet = section('Timesheet')
    expect(await within(sheet).findByText('9:04 AM')).toBeTruthy()
    expect(within(sheet).getByText('Clock In')).toBeTruthy()
    expect(within(sheet).getByTitle('Original: 9:10 AM').textContent).toBe('✎')
    const staff = section('Assigned staff')
    expect(within(staff).queryByRole('button', { name: 'Mark as a no-show' })).toBeNull()
    await user.click(within(staff).getByRole('button', { name: 'Clock out' }))
    await waitFor(() => expect(onUpdated).toHaveBeenCalledOnce())
    expect(bodies('POST /api/clock-admin/out')).toEqual([{ org_id: 'org1', staff_id: 'bo', shift_id: 'sh1' }])
    expect(await within(sheet).findByText('Clock Out')).toBeTruthy()
    expect(within(staff).getByRole('button', { name: 'Clock in' })).toBeTruthy()
  })

  it('reports a failed manual clock call with the service text', async () => {
    const { user } = open(SINGLE, {
      'GET /api/shifts/sh1/assignments': { body: [{ id: 'as1', staff_id: 'bo', staff_name: 'Bo Diaz' }] },
      'POST /api/clock-admin/in': { status: 404, body: { error: 'Not found.' } },
    })
    const staff = section('Assigned staff')
    await user.click(await within(staff).findByRole('button', { name: 'Clock in' }))
    expect(await within(staff).findByText('Not found.')).toBeTruthy()
  })

  it('opens the shift for pickup and approves a claim, which closes it and reloads the staffing', async () => {
    let claims = [
      {
        id: 'cl1',
        shift_id: 'sh1',
        staff_name: 'Cy Old',
        status: 'pending',
        note: 'Happy to',
        outside_availability: true,
        would_exceed_weekly_limit: true,
      },
      { id: 'cl9', shift_id: 'other', staff_name: 'Di Fox', status: 'pending', note: null },
    ]
    const { user, bodies, calls, onUpdated } = open(SINGLE, {
      'GET /api/claims': () => ({ body: claims }),
      'POST /api/shifts/sh1/open-for-pickup': { body: { open_for_pickup: true } },
      'POST /api/claims/cl1/approve': () => {
        claims = []
        return { body: {} }
      },
    })
    const pickup = section('Open-shift pickup')
    await user.click(within(pickup).getByRole('checkbox', { name: 'Open' }))
    expect(await within(pickup).findByText('Eligible staff can claim this shift from the mobile app once it\'s published.'))
      .toBeTruthy()
    expect(bodies('POST /api/shifts/sh1/open-for-pickup')).toEqual([{ open: true }])
    expect(screen.getByText('Open for pickup')).toBeTruthy()
    expect(within(pickup).getByText('1 pending claim')).toBeTruthy()
    expect(within(pickup).queryByText('Di Fox')).toBeNull()
    expect(within(pickup).getByText('Outside availability').className).toContain('amber')
    expect(within(pickup).getByText('Overtime risk').className).toContain('red')
    expect(within(pickup).getByText('“Happy to”')).toBeTruthy()
    const assignmentLoads = calls('GET /api/shifts/sh1/assignments').length
    await user.click(within(pickup).getByRole('button', { name: 'Approve' }))
    await waitFor(() => expect(within(pickup).queryByText('Cy Old')).toBeNull())
    expect(screen.queryByText('Open for pickup')).toBeNull()
    expect(calls('GET /api/shifts/sh1/assignments').length).toBe(assignmentLoads + 1)
    expect(calls('GET /api/shifts/sh1/recommendations')).toHaveLength(2)
    expect(onUpdated).toHaveBeenCalledTimes(2)
  })

  it('shows a refused pickup change in red under the box', async () => {
    const { user } = open(SINGLE, {
      'POST /api/shifts/sh1/open-for-pickup': { status: 409, body: { error: 'Cancelled shifts cannot be opened.' } },
    })
    const pickup = section('Open-shift pickup')
    await user.click(within(pickup).getByRole('checkbox', { name: 'Open' }))
    expect(await within(pickup).findByText('Cancelled shifts cannot be opened.')).toBeTruthy()
    expect(within(pickup).getByRole('checkbox', { name: 'Open' })).toHaveProperty('checked', false)
  })

  it('corrects an event time typed in the shift zone and deletes an event at once', async () => {
    const event = {
      id: 'e1',
      staff_id: 'bo',
      staff_name: 'Bo Diaz',
      event_type: 'clock_in',
      occurred_at: '2026-03-02T14:04:00.000Z',
      is_adjusted: false,
      original_occurred_at: null,
      adjusted_by_name: null,
    }
    const { user, bodies, calls } = open(SINGLE, {
      'GET /api/shifts/sh1/clock-events': { body: [event] },
      'POST /api/clock-events/e1/adjust': { body: {} },
      'DELETE /api/clock-events/e1': { status: 204 },
    })
    const sheet = section('Timesheet')
    await user.click(await within(sheet).findByRole('button', { name: 'Edit time' }))
    const input = within(sheet).getByLabelText('Event time') as HTMLInputElement
    expect(input.value).toBe('2026-03-02T09:04')
    await user.clear(input)
    await user.type(input, '2026-03-02T09:00')
    await user.click(within(sheet).getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(bodies('POST /api/clock-events/e1/adjust')).toEqual([{ new_time: '2026-03-02T14:00:00.000Z' }]))
    await waitFor(() => expect(calls('GET /api/shifts/sh1/clock-events')).toHaveLength(2))
    await user.click(within(sheet).getByRole('button', { name: 'Delete event' }))
    await waitFor(() => expect(calls('DELETE /api/clock-events/e1')).toHaveLength(1))
    await waitFor(() => expect(calls('GET /api/shifts/sh1/clock-events')).toHaveLength(3))
  })

  it('edit mode hides the pencil and the status actions until the form is left', async () => {
    const { user } = open(SINGLE)
    const status = screen.getByRole('group', { name: 'Status' })
    await user.click(screen.getByRole('button', { name: 'Edit shift' }))
    expect(screen.queryByRole('button', { name: 'Edit shift' })).toBeNull()
    expect(within(status).queryAllByRole('button')).toEqual([])
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(screen.getByRole('button', { name: 'Edit shift' })).toBeTruthy()
    expect(within(status).getAllByRole('button').map((b) => b.textContent)).toEqual(['Publish', 'Cancel', 'Delete'])
  })

  it('saving an edit of a series occurrence asks "Edit recurring shift", then reloads the segments', async () => {
    const { user, bodies, calls, onUpdated } = open(OCCURRENCE, { 'PUT /api/shifts/sh2': { body: {} } })
    await screen.findByText('Personal care')
    await user.click(screen.getByRole('button', { name: 'Edit shift' }))
    await user.click(screen.getByRole('button', { name: 'Save' }))
    const chooser = screen.getByRole('dialog', { name: 'Edit recurring shift' })
    await user.click(within(chooser).getByRole('button', { name: /All shifts in series/ }))
    await waitFor(() => expect(onUpdated).toHaveBeenCalledOnce())
    expect(bodies('PUT /api/shifts/sh2')).toEqual([expect.objectContaining({ scope: 'all_in_series' })])
    expect(calls('GET /api/shifts/sh2/segments')).toHaveLength(2)
    expect(screen.getByRole('button', { name: 'Edit shift' })).toBeTruthy()
  })

  it('offers no editing, pickup or clock calls without shifts.edit', async () => {
    useSession.setState({ permissions: ['reports.view'], role: 'office_user' })
    open(SINGLE, {
      'GET /api/shifts/sh1/assignments': { body: [{ id: 'as1', staff_id: 'bo', staff_name: 'Bo Diaz' }] },
    })
    const staff = section('Assigned staff')
    expect(await within(staff).findByText('Bo Diaz')).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Edit shift' })).toBeNull()
    expect(screen.queryByRole('region', { name: 'Open-shift pickup' })).toBeNull()
    expect(within(staff).queryByRole('button', { name: 'Clock in' })).toBeNull()
    expect(within(staff).queryByRole('button', { name: 'Mark as a no-show' })).toBeNull()
    expect(within(staff).getByRole('button', { name: 'Unassign Bo Diaz' })).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Publish' })).toBeTruthy()
  })
})
