import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { stubService, type RouteTable } from '../../testService'
import type { SeriesScope, Shift, ShiftSegment } from '../types'
import { ShiftEditForm } from './ShiftEditForm'

const SHIFT: Shift = {
  id: 's1',
  org_id: 'org1',
  start_at: '2026-03-02T22:00:00.000Z',
  end_at: '2026-03-03T06:00:00.000Z',
  status: 'draft',
  series_id: 'ser1',
  client_id: null,
  service_type_id: 'care',
  location_id: null,
  notes: 'Gate code 12',
  break_minutes: null,
  open_for_pickup: false,
  cancellation_reason: null,
}
const SEGMENTS: ShiftSegment[] = [
  { id: 'g1', service_type_id: 'care', start_at: SHIFT.start_at, end_at: '2026-03-03T02:00:00.000Z' },
  { id: 'g2', service_type_id: 'clean', start_at: '2026-03-03T02:00:00.000Z', end_at: SHIFT.end_at },
]
const TYPES = [
  { id: 'care', name: 'Care', color: null, active: true, required_skills: [] },
  { id: 'clean', name: 'Cleaning', color: null, active: true, required_skills: [] },
]

function open(routes: RouteTable, scope: SeriesScope | null = 'all_in_series') {
  const fetchMock = stubService(routes)
  const props = { askScope: vi.fn(async () => scope), onSaved: vi.fn(), onCancel: vi.fn() }
  render(
    <ShiftEditForm shift={SHIFT} segments={SEGMENTS} clients={[]} serviceTypes={TYPES} locations={[]} breaksEnabled={false} {...props} />,
  )
  const puts = () =>
    fetchMock.mock.calls.filter(([, init]) => init?.method === 'PUT').map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup(), props, puts }
}

describe('ShiftEditForm', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('checks the segments before asking the scope', async () => {
    const { user, props, puts } = open({})
    expect((screen.getByLabelText('Start') as HTMLInputElement).value).toBe('22:00')
    await user.clear(screen.getByLabelText('Segment 1 end'))
    await user.type(screen.getByLabelText('Segment 1 end'), '07:00')
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(screen.getByText('Segment times must split the shift with no gaps or overlaps')).toBeTruthy()
    expect(props.askScope).not.toHaveBeenCalled()
    expect(puts()).toEqual([])
  })

  it('sends an empty segment list once splitting is off, with the chosen scope', async () => {
    const { user, props, puts } = open({ 'PUT /api/shifts/s1': { body: {} } })
    await user.click(screen.getByLabelText('Split'))
    await user.click(screen.getByRole('button', { name: 'Save' }))
    await vi.waitFor(() => expect(props.onSaved).toHaveBeenCalled())
    expect(props.askScope).toHaveBeenCalledOnce()
    expect(puts()).toEqual([
      {
        start_at: SHIFT.start_at,
        end_at: SHIFT.end_at,
        service_type_id: 'care',
        notes: 'Gate code 12',
        break_minutes: null,
        segments: [],
        scope: 'all_in_series',
      },
    ])
  })

  it('shows the service text and stays when the save fails; a cancelled question sends nothing', async () => {
    const { user, props, puts } = open({ 'PUT /api/shifts/s1': { status: 409, body: { error: 'Shift has clock events' } } })
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(await screen.findByText('Shift has clock events')).toBeTruthy()
    expect(props.onSaved).not.toHaveBeenCalled()
    expect(puts()[0]).toMatchObject({ segments: [{ service_type_id: 'care' }, { service_type_id: 'clean' }] })
    props.askScope.mockResolvedValueOnce(null)
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(puts()).toHaveLength(1)
  })
})
