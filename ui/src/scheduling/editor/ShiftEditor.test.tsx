import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { stubService, type RouteTable } from '../../testService'
import { ShiftEditor } from './ShiftEditor'

const SERVICE_TYPES = [
  { id: 'care', name: 'Care', color: '#28C76F', active: true, required_skills: ['First aid'] },
  { id: 'clean', name: 'Cleaning', color: null, active: true, required_skills: [] },
  { id: 'old', name: 'Retired', color: null, active: false, required_skills: [] },
]

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/clients': { body: [] },
    'GET /api/service-types': { body: SERVICE_TYPES },
    'GET /api/locations': { body: [] },
    'GET /api/settings/timezone': { body: 'UTC' },
    'GET /api/settings/work-settings': { body: { breaks_enabled: true } },
    ...routes,
  })
  const props = { onSaved: vi.fn(), onCancel: vi.fn(), onSeriesQueued: vi.fn() }
  render(<ShiftEditor defaultDate={new Date(2026, 2, 2)} {...props} />)
  const bodies = (key: string) =>
    fetchMock.mock.calls
      .filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
      .map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup(), props, bodies }
}

async function chooseSegment(user: ReturnType<typeof userEvent.setup>, n: number, label: string) {
  await user.click(screen.getByRole('button', { name: `Segment ${n} service` }))
  await user.click(screen.getByRole('option', { name: label }))
}

describe('ShiftEditor', () => {
  beforeEach(() => {
    useSession.setState({ token: 't', userId: 'u1', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions: [] })
  })
  afterEach(() => vi.unstubAllGlobals())

  it('creates an overnight split shift with its segment instants', async () => {
    const created = { id: 's1' }
    const { user, props, bodies } = open({ 'POST /api/shifts': { body: created } })
    await screen.findByLabelText('Break allowed')
    await user.clear(screen.getByLabelText('Start'))
    await user.type(screen.getByLabelText('Start'), '22:00')
    await user.clear(screen.getByLabelText('End'))
    await user.type(screen.getByLabelText('End'), '06:00')
    expect(screen.getByText('+1 day')).toBeTruthy()
    expect(screen.getByText(/^8 hours/)).toBeTruthy()
    await user.type(screen.getByLabelText('Break allowed'), '12.6')
    await user.click(screen.getByLabelText('Split into multiple services'))
    expect(screen.getByText('Each segment is billed and paid under its own service type.')).toBeTruthy()

    await user.click(screen.getByRole('button', { name: 'Create shift' }))
    expect(screen.getByText('Choose a service type for every segment')).toBeTruthy()
    expect(bodies('POST /api/shifts')).toEqual([])

    await chooseSegment(user, 1, 'Care1 skill')
    await chooseSegment(user, 2, 'Cleaning')
    await user.click(screen.getByRole('button', { name: 'Create shift' }))
    expect(bodies('POST /api/shifts')).toEqual([
      {
        org_id: 'org1',
        break_minutes: 13,
        publish: false,
        start_at: '2026-03-02T22:00:00.000Z',
        end_at: '2026-03-03T06:00:00.000Z',
        open_for_pickup: false,
        segments: [
          { service_type_id: 'care', start_at: '2026-03-02T22:00:00.000Z', end_at: '2026-03-03T02:00:00.000Z' },
          { service_type_id: 'clean', start_at: '2026-03-03T02:00:00.000Z', end_at: '2026-03-03T06:00:00.000Z' },
        ],
      },
    ])
    expect(props.onSaved).toHaveBeenCalledWith(created)
  })

  it('queues a series and keeps the input with the failure text when a save fails', async () => {
    let fail = true
    const { user, props, bodies } = open({
      'POST /api/series': () => (fail ? { status: 400, body: { error: 'min_staff must be at least 1' } } : { body: { job_id: 'j1' } }),
    })
    await screen.findByLabelText('Break allowed')
    await user.click(screen.getByRole('button', { name: 'Repeats' }))
    await user.click(screen.getByRole('option', { name: 'Weekly' }))
    await user.click(screen.getByRole('button', { name: 'Mon', pressed: true }))
    expect(screen.getByText('Times are in UTC.')).toBeTruthy()
    expect(screen.queryByLabelText('Open for pickup')).toBeNull()
    await user.type(screen.getByLabelText('Notes'), 'Side door')
    await user.click(screen.getByRole('button', { name: 'Create series' }))
    expect(await screen.findByText('Failed to save shift')).toBeTruthy()
    expect(screen.getByText('min_staff must be at least 1')).toBeTruthy()
    expect((screen.getByLabelText('Notes') as HTMLTextAreaElement).value).toBe('Side door')

    fail = false
    await user.click(screen.getByRole('button', { name: 'Create series' }))
    await vi.waitFor(() => expect(props.onSeriesQueued).toHaveBeenCalledWith('j1'))
    expect(bodies('POST /api/series')[1]).toEqual({
      org_id: 'org1',
      notes: 'Side door',
      break_minutes: null,
      publish: false,
      rrule: 'FREQ=WEEKLY;BYDAY=',
      start_time: '09:00:00',
      end_time: '17:00:00',
      min_staff: 1,
    })
    expect(props.onSaved.mock.calls[0]?.[0]).toMatchObject({ id: '' })
  })
})
