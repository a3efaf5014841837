import { act, fireEvent, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { resetZoneCacheForTests } from '../../frame/timeZones'
import { useSession } from '../../frame/session/sessionStore'
import { stubService, type Route, type RouteTable } from '../../testService'
import type { RangeAssignment, Shift } from '../types'
import { loadTestZones, localDays, shift } from './boardFixtures.test-util'
import { WeekBoard } from './WeekBoard'

// Monday 2 March to Sunday 8 March 2026; the device and the organisation are in
// New York, so cards carry no zone suffix.
const WEEK = localDays('2026-03-02')

const pair = shift({ id: 'pair', start_at: '2026-03-02T14:00:00.000Z', client_id: 'c1', notes: 'Keys' })
const open = shift({ id: 'open', start_at: '2026-03-03T15:00:00.000Z', status: 'draft' })
const series = shift({ id: 'series', start_at: '2026-03-04T13:00:00.000Z', series_id: 'ser-1', status: 'in_progress' })
const done = shift({ id: 'done', start_at: '2026-03-05T14:00:00.000Z', status: 'completed' })
const SHIFTS = [pair, open, series, done]
const ASSIGNMENTS: RangeAssignment[] = [
  { shift_id: 'pair', staff_id: 'ann' },
  { shift_id: 'pair', staff_id: 'bob' },
  { shift_id: 'series', staff_id: 'ann' },
  { shift_id: 'done', staff_id: 'bob' },
]
const STAFF = [
  { id: 'ann', full_name: 'Ann Lee', employment_type: 'Full-time', active: true },
  { id: 'cy', full_name: 'Cy Idle', employment_type: 'Casual', active: true },
  { id: 'bob', full_name: 'Bob Ray', employment_type: 'Part-time', active: true },
  { id: 'old', full_name: 'Old Timer', employment_type: null, active: false },
]

beforeAll(async () => {
  await loadTestZones()
  // jsdom lays nothing out; the virtualiser needs a viewport to draw rows into.
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.classList.contains('week-board-scroll') ? 600 : 0
    },
  })
})
afterAll(() => {
  // Uncovers jsdom's own (zero) height on Element.
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight
  resetZoneCacheForTests()
})
beforeEach(() =>
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions: [] }),
)
afterEach(() => vi.unstubAllGlobals())

async function setup(routes: RouteTable = {}, shifts: Shift[] = SHIFTS, staff: unknown[] = STAFF) {
  const fetchMock = stubService({
    'GET /api/staff': { body: staff },
    'GET /api/clients': { body: [{ id: 'c1', full_name: 'Ada Client', active: true }] },
    ...routes,
  })
  const onSelect = vi.fn()
  const onAddShift = vi.fn()
  const onUpdated = vi.fn(async () => {})
  render(
    <WeekBoard
      days={WEEK}
      shifts={shifts}
      assignments={ASSIGNMENTS}
      segmentedShiftIds={new Set(['open'])}
      selectedShiftId={null}
      onSelect={onSelect}
      onAddShift={onAddShift}
      onUpdated={onUpdated}
    />,
  )
  // Both name lists have arrived once the staff rows and the client line show.
  await screen.findByText(String((staff[0] as { full_name: string }).full_name))
  await screen.findAllByText('Ada Client')
  return { fetchMock, onSelect, onAddShift, onUpdated }
}

const rowKeys = () => [...document.querySelectorAll('[data-row]')].map((row) => row.getAttribute('data-row'))
const card = (row: string, id: string) => document.querySelector<HTMLElement>(`[data-row="${row}"] [data-shift-id="${id}"]`)!
const cell = (row: string, date: string) => document.querySelector<HTMLElement>(`[data-row="${row}"] [data-date="${date}"]`)!

function dataTransfer() {
  const data = new Map<string, string>()
  return {
    get types() {
      return [...data.keys()]
    },
    setData: (type: string, value: string) => void data.set(type, value),
    getData: (type: string) => data.get(type) ?? '',
    dropEffect: 'none',
    effectAllowed: 'all',
  }
}

function drag(from: HTMLElement, to: HTMLElement) {
  const carried = dataTransfer()
  fireEvent.dragStart(from, { dataTransfer: carried })
  fireEvent.dragOver(to, { dataTransfer: carried })
  fireEvent.drop(to, { dataTransfer: carried })
  return carried
}

/** Calls after the two name loads, as "METHOD path" with the parsed body. */
const writes = (fetchMock: ReturnType<typeof stubService>) =>
  fetchMock.mock.calls
    .filter(([, init]) => (init?.method ?? 'GET') !== 'GET')
    .map(([url, init]) => [`${init?.method} ${new URL(url).pathname}`, init?.body ? JSON.parse(String(init.body)) : undefined])

describe('WeekBoard', () => {
  it('draws the open row, then active staff and those with cards by name, with each assignee getting a card', async () => {
    const { onSelect, onAddShift } = await setup()
    expect(rowKeys()).toEqual(['open', 'ann', 'bob', 'cy'])
    const openRow = document.querySelector<HTMLElement>('[data-row="open"]')!
    expect(within(openRow).getByText('Open shifts')).toBeTruthy()
    expect(within(openRow).getByText('1 unassigned')).toBeTruthy()
    expect(within(document.querySelector<HTMLElement>('[data-row="bob"]')!).getByText('Part-time')).toBeTruthy()

    // A shift with two staff shows a card in each row, on its day.
    expect(card('ann', 'pair').closest('[data-date]')?.getAttribute('data-date')).toBe('2026-03-02')
    expect(card('bob', 'pair').textContent).toBe('9:00am–5:00pmAda Client')
    expect(card('open', 'open').textContent).toBe('10:00am–6:00pm')
    expect(card('open', 'open').querySelector('[role="img"]')?.getAttribute('aria-label')).toBe('Split into service segments')
    expect(within(card('open', 'open')).getByTitle('Split into service segments')).toBeTruthy()
    expect(card('ann', 'series').textContent).toBe('8:00am–4:00pm ↻● In progress')
    expect(card('bob', 'done').textContent).toBe('9:00am–5:00pm✓ Completed')
    expect(card('ann', 'series').className).toContain('tone-amber')

    // Only the locked card is not draggable.
    expect(card('bob', 'done').getAttribute('draggable')).toBe('false')
    expect(card('ann', 'pair').getAttribute('draggable')).toBe('true')

    fireEvent.click(card('ann', 'pair'))
    expect(onSelect).toHaveBeenLastCalledWith(pair)
    fireEvent.keyDown(card('bob', 'done'), { key: 'Enter' })
    expect(onSelect).toHaveBeenLastCalledWith(done)

    fireEvent.click(screen.getByTitle('Add shift on Wed, Mar 4'))
    expect(onAddShift).toHaveBeenLastCalledWith(WEEK[2])
    fireEvent.doubleClick(cell('cy', '2026-03-06'))
    expect(onAddShift).toHaveBeenLastCalledWith(WEEK[4])
    // A double click on a card is not a click on the empty cell.
    fireEvent.doubleClick(card('ann', 'pair'))
    expect(onAddShift).toHaveBeenCalledTimes(2)
  })

  it('filters staff by name and by having shifts; the open row always stays', async () => {
    await setup()
    const box = screen.getByPlaceholderText('Filter staff…')
    await userEvent.type(box, 'BO')
    expect(rowKeys()).toEqual(['open', 'bob'])
    await userEvent.clear(box)
    await userEvent.click(screen.getByRole('checkbox', { name: 'Hide staff without shifts' }))
    expect(rowKeys()).toEqual(['open', 'ann', 'bob'])
    expect(screen.queryByText('No staff match this filter.')).toBeNull()
    await userEvent.type(box, 'cy')
    expect(rowKeys()).toEqual(['open'])
    expect(screen.getByText('No staff match this filter.')).toBeTruthy()
    expect(screen.getByText('Drag across days to move · drag between rows to reassign')).toBeTruthy()
  })

  it('moves a card to another day after "Update shift?" and reloads', async () => {
    const { fetchMock, onUpdated } = await setup({ 'PUT /api/shifts/pair': { body: {} } })
    const carried = drag(card('ann', 'pair'), cell('ann', '2026-03-04'))
    expect(JSON.parse(carried.getData('application/json'))).toEqual({ shiftId: 'pair', fromRow: 'ann' })

    const dialog = screen.getByRole('dialog', { name: 'Update shift?' })
    expect(dialog.textContent).toContain('Move it from Mon, Mar 2 to Wed, Mar 4 (9:00am–5:00pm).')
    await userEvent.click(screen.getByRole('button', { name: 'Update shift' }))

    expect(writes(fetchMock)).toEqual([
      [
        'PUT /api/shifts/pair',
        {
          start_at: '2026-03-04T14:00:00.000Z',
          end_at: '2026-03-04T22:00:00.000Z',
          client_id: 'c1',
          notes: 'Keys',
          break_minutes: null,
          scope: 'this_only',
        },
      ],
    ])
    expect(onUpdated).toHaveBeenCalledTimes(1)
  })

  it('does nothing for a drop on the card\'s own cell or of a locked card', async () => {
    await setup()
    drag(card('ann', 'pair'), cell('ann', '2026-03-02'))
    drag(card('bob', 'done'), cell('bob', '2026-03-06'))
    expect(screen.queryByRole('dialog')).toBeNull()
  })

  it('asks the series scope for a series card moved to another day, and sends the chosen scope', async () => {
    const { fetchMock } = await setup({ 'PUT /api/shifts/series': { body: {} } })
    drag(card('ann', 'series'), cell('ann', '2026-03-06'))
    expect(screen.getByRole('dialog', { name: 'Edit recurring shift' })).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: /All shifts in series/ }))
    expect(writes(fetchMock)).toEqual([
      [
        'PUT /api/shifts/series',
        { start_at: '2026-03-06T13:00:00.000Z', end_at: '2026-03-06T21:00:00.000Z', break_minutes: null, scope: 'all_in_series' },
      ],
    ])
  })

  it('a series card moved to another row on its day only asks "Update shift?" and reassigns', async () => {
    const { fetchMock } = await setup({
      'POST /api/shifts/series/assignments': { body: { missing_skills: [] } },
      'DELETE /api/shifts/series/assignments/ann': { status: 204 },
    })
    drag(card('ann', 'series'), cell('bob', '2026-03-04'))
    expect(screen.getByRole('dialog', { name: 'Update shift?' }).textContent).toContain('Reassign it from Ann Lee to Bob Ray.')
    await userEvent.click(screen.getByRole('button', { name: 'Update shift' }))
    expect(writes(fetchMock)).toEqual([
      ['POST /api/shifts/series/assignments', { staff_id: 'bob' }],
      ['DELETE /api/shifts/series/assignments/ann', undefined],
    ])
  })

  it('warns in amber when the new person lacks skills; unassigning to the open row removes only that person', async () => {
    const { fetchMock } = await setup({
      'POST /api/shifts/open/assignments': { body: { missing_skills: ['Lifting', 'First aid'] } },
      'DELETE /api/shifts/pair/assignments/bob': { status: 204 },
    })
    drag(card('open', 'open'), cell('cy', '2026-03-03'))
    expect(screen.getByRole('dialog').textContent).toContain('Assign it to Cy Idle.')
    await userEvent.click(screen.getByRole('button', { name: 'Update shift' }))
    expect((await screen.findByRole('status')).textContent).toContain('Assigned, but missing skills: Lifting, First aid')
    await userEvent.click(screen.getByRole('button', { name: 'Dismiss' }))
    expect(screen.queryByRole('status')).toBeNull()

    drag(card('bob', 'pair'), cell('open', '2026-03-02'))
    expect(screen.getByRole('dialog').textContent).toContain('Unassign Bob Ray — the shift becomes open.')
    await userEvent.click(screen.getByRole('button', { name: 'Update shift' }))
    expect(writes(fetchMock).at(-1)).toEqual(['DELETE /api/shifts/pair/assignments/bob', undefined])
  })

  it('shows the card pending and refuses drops while a save runs, then the service\'s refusal in red', async () => {
    let answer: (route: Route) => void = () => {}
    const reply = new Promise<Route>((resolve) => (answer = resolve))
    const { fetchMock, onUpdated } = await setup({})
    // The table answers synchronously, so the pending reply is awaited in a wrapped fetch.
    const stubbed = fetchMock.getMockImplementation()!
    fetchMock.mockImplementation(async (input: string, init: RequestInit = {}) => {
      if (init.method !== 'PUT') return stubbed(input, init)
      const { status, body } = await reply
      return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } })
    })

    drag(card('ann', 'pair'), cell('ann', '2026-03-03'))
    await userEvent.click(screen.getByRole('button', { name: 'Update shift' }))
    expect(card('ann', 'pair').className).toContain('saving')
    expect(card('bob', 'pair').getAttribute('draggable')).toBe('false')
    drag(card('open', 'open'), cell('ann', '2026-03-05'))
    expect(screen.queryByRole('dialog')).toBeNull()

    await act(async () => answer({ status: 409, body: { error: 'Shifts can no longer be changed this close to their start.' } }))
    expect((await screen.findByRole('alert')).textContent).toContain('Shifts can no longer be changed this close to their start.')
    expect(onUpdated).toHaveBeenCalledTimes(1)
    expect(card('ann', 'pair').className).not.toContain('saving')
    expect(writes(fetchMock).map(([call]) => call)).toEqual(['PUT /api/shifts/pair'])
  })

  it('draws only the rows in view of a large organisation, and the filter reaches any of them', async () => {
    const many = Array.from({ length: 5000 }, (_, i) => ({
      id: `s${i}`,
      full_name: `Person ${String(i).padStart(4, '0')}`,
      employment_type: 'Casual',
      active: true,
    }))
    await setup({}, SHIFTS, [...STAFF, ...many])
    const drawn = rowKeys().length
    expect(drawn).toBeGreaterThan(5)
    expect(drawn).toBeLessThan(40)
    await userEvent.type(screen.getByPlaceholderText('Filter staff…'), 'person 4999')
    expect(rowKeys()).toEqual(['open', 's4999'])
  })
})
