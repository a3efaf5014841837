import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { resetZoneCacheForTests } from '../frame/timeZones'
import { stubService, tokenFor, type Route, type RouteTable } from '../testService'
import { AiScheduleDialog } from './AiScheduleDialog'
import type { ShiftDraft } from './parseTypes'

type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>

const EMPTY: ShiftDraft = {
  staffId: null,
  staffName: null,
  locationId: null,
  serviceTypeId: null,
  startTime: null,
  endTime: null,
  rrule: null,
  date: null,
  notes: null,
}
const draft = (fields: Partial<ShiftDraft>): ShiftDraft => ({ ...EMPTY, ...fields })

const LOCATIONS = [
  { id: 'l-ny', name: 'Downtown', timezone: 'America/New_York', active: true },
  { id: 'l-tokyo', name: 'Shibuya', timezone: 'Asia/Tokyo', active: true },
  { id: 'l-plain', name: 'Depot', timezone: null, active: true },
]
const SERVICE_TYPES = [{ id: 't-1', name: 'Cleaning', active: true }]

/** One ready one-off with staff (New York), one overnight without a location, one series with staff, one without a time. */
const MIXED = [
  draft({ staffId: 's-1', staffName: 'Jane Smith', locationId: 'l-ny', serviceTypeId: 't-1', date: '2026-03-30', startTime: '09:00', endTime: '17:00' }),
  draft({ date: '2026-03-30', startTime: '22:00', endTime: '06:00', notes: 'Night round' }),
  draft({ staffId: 's-2', staffName: 'Sam Lee', locationId: 'l-plain', rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10', startTime: '10:00', endTime: '14:00' }),
  draft({ staffName: 'Ann', date: '2026-03-31' }),
]

interface Sent {
  method: string
  path: string
  body: unknown
}

let invoke: Mock<Invoke>
let fetchMock: ReturnType<typeof stubService>

function service(overrides: RouteTable = {}) {
  let shiftCount = 0
  fetchMock = stubService({
    'GET /api/staff': { body: [] },
    'GET /api/locations': { body: LOCATIONS },
    'GET /api/service-types': { body: SERVICE_TYPES },
    'GET /api/settings/timezone': { body: 'Europe/Berlin' },
    'POST /api/shifts': () => ({ body: { id: `shift-${++shiftCount}` } }),
    'POST /api/series': { body: { job_id: 'job-1' } },
    'POST /api/shifts/shift-1/assignments': { body: { missing_skills: [] } },
    ...overrides,
  })
}

/** The creating requests sent, in order. */
function writes(): Sent[] {
  return fetchMock.mock.calls
    .map(([url, init]) => ({ method: init?.method ?? 'GET', path: new URL(url).pathname, body: init?.body }))
    .filter((call) => call.method === 'POST')
    .map((call) => ({ ...call, body: JSON.parse(String(call.body)) as unknown }))
}

function answers(...lists: ShiftDraft[][]) {
  for (const list of lists) invoke.mockResolvedValueOnce(list)
}

function open() {
  const props = { onCreated: vi.fn(), onCancel: vi.fn(), onSeriesQueued: vi.fn() }
  render(<AiScheduleDialog {...props} />)
  return props
}

async function generate(text = 'Jane Monday 9-5 at Downtown') {
  const box = screen.getByRole('textbox', { name: 'Schedule request' })
  await userEvent.clear(box)
  await userEvent.type(box, text)
  await userEvent.click(screen.getByRole('button', { name: 'Generate' }))
}

const cards = () => within(screen.getByRole('list', { name: 'Drafted shifts' })).getAllByRole('listitem')

describe('AiScheduleDialog', () => {
  beforeEach(() => {
    useSession.getState().setAuth(tokenFor('o1'), 'u1', 'Owner', 'owner', 'o1')
    invoke = vi.fn<Invoke>(async () => [])
    window.__TANDOR_NATIVE__ = { invoke }
  })
  afterEach(() => {
    vi.unstubAllGlobals()
    delete window.__TANDOR_NATIVE__
    resetZoneCacheForTests()
  })

  it('shows the title, badge and note, and generates only from non-blank text, trimmed', async () => {
    service()
    open()
    expect(screen.getByRole('dialog', { name: 'AI Schedule' })).toBeTruthy()
    expect(screen.getByText('Beta')).toBeTruthy()
    expect(document.querySelector('.ai-schedule-note')?.textContent).toBe(
      "Describe the schedule in plain language. It's drafted on your Mac — nothing leaves the device. Beta: always review every shift before creating.",
    )
    const generateButton = screen.getByRole('button', { name: 'Generate' }) as HTMLButtonElement
    expect(generateButton.disabled).toBe(true)
    await userEvent.type(screen.getByRole('textbox', { name: 'Schedule request' }), '   ')
    expect(generateButton.disabled).toBe(true)
    expect(screen.queryByRole('button', { name: /^Create/ })).toBeNull()

    answers(MIXED)
    await generate('  Jane Monday{Enter}9-5 ')
    await screen.findByRole('list', { name: 'Drafted shifts' })
    expect(invoke).toHaveBeenCalledExactlyOnceWith('parse_schedule_request', expect.objectContaining({ text: 'Jane Monday\n9-5' }))
  })

  it('lists each draft with its texts, names, readiness and the recurring-assignment hint', async () => {
    service()
    open()
    answers(MIXED)
    await generate()
    await waitFor(() => expect(cards()).toHaveLength(4))
    const [oneOff, overnight, series, missing] = cards()
    expect(oneOff!.textContent).toBe('2026-03-3009:00–17:00DowntownCleaningJane Smith')
    expect(overnight!.textContent).toBe('2026-03-3022:00–06:00Night round')
    expect(series!.textContent).toBe(
      'Weekly on Mon, Wed, 10×10:00–14:00DepotSam LeeRecurring — assign Sam Lee from each shift afterward.',
    )
    expect(missing!.textContent).toBe('2026-03-31— no time —AnnMissing date/time — this one will be skipped.')
    expect(missing!.className).toContain('not-ready')
    expect(oneOff!.className).not.toContain('not-ready')
    expect(screen.getByRole('button', { name: 'Create 3 shifts' })).toBeTruthy()
  })

  it('creates one-offs in their own zones with overnight ends, assigns staff, queues the series without staff, then reports once', async () => {
    service()
    const props = open()
    answers(MIXED)
    await generate()
    await userEvent.click(await screen.findByRole('button', { name: 'Create 3 shifts' }))
    await waitFor(() => expect(props.onCreated).toHaveBeenCalledOnce())

    expect(writes()).toEqual([
      {
        method: 'POST',
        path: '/api/shifts',
        body: {
          org_id: 'o1',
          service_type_id: 't-1',
          location_id: 'l-ny',
          start_at: '2026-03-30T13:00:00.000Z',
          end_at: '2026-03-30T21:00:00.000Z',
        },
      },
      { method: 'POST', path: '/api/shifts/shift-1/assignments', body: { staff_id: 's-1' } },
      // No location: the organisation's zone (Berlin, summer time), ending the next morning.
      {
        method: 'POST',
        path: '/api/shifts',
        body: { org_id: 'o1', notes: 'Night round', start_at: '2026-03-30T20:00:00.000Z', end_at: '2026-03-31T04:00:00.000Z' },
      },
      {
        method: 'POST',
        path: '/api/series',
        body: {
          org_id: 'o1',
          location_id: 'l-plain',
          rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10',
          start_time: '10:00:00',
          end_time: '14:00:00',
          min_staff: 1,
        },
      },
    ])
    expect(props.onSeriesQueued).toHaveBeenCalledExactlyOnceWith('job-1')
  })

  it.each(['America/New_York', 'Asia/Tokyo', 'UTC', 'Pacific/Auckland'])(
    'a draft at a New York location sends the New York instants on a device in %s',
    async (deviceZone) => {
      const saved = process.env.TZ
      process.env.TZ = deviceZone
      try {
        service()
        open()
        answers([draft({ locationId: 'l-ny', date: '2026-03-30', startTime: '09:00', endTime: '17:00' })])
        await generate()
        await userEvent.click(await screen.findByRole('button', { name: 'Create 1 shift' }))
        await waitFor(() => expect(writes()).toHaveLength(1))
        expect(writes()[0]!.body).toMatchObject({ start_at: '2026-03-30T13:00:00.000Z', end_at: '2026-03-30T21:00:00.000Z' })
      } finally {
        process.env.TZ = saved
      }
    },
  )

  it('after a failure on the second of three, Create again skips and marks the first, then finishes', async () => {
    let failNext = true
    const secondShift = (): Route => {
      if (failNext) {
        failNext = false
        return { status: 400, body: { error: 'Shift overlaps another shift.' } }
      }
      return { body: { id: 'shift-2' } }
    }
    let calls = 0
    service({ 'POST /api/shifts': () => (++calls === 2 ? secondShift() : { body: { id: `shift-${calls}` } }) })
    const props = open()
    const three = [1, 2, 3].map((day) => draft({ date: `2026-04-0${day}`, startTime: '09:00', endTime: '17:00' }))
    answers(three)
    await generate()
    await userEvent.click(await screen.findByRole('button', { name: 'Create 3 shifts' }))

    expect((await screen.findByRole('alert')).textContent).toBe('Shift overlaps another shift.')
    expect(props.onCreated).not.toHaveBeenCalled()
    expect(writes()).toHaveLength(2)
    expect(cards().map((card) => card.textContent?.endsWith('Created'))).toEqual([true, false, false])
    expect(cards()[0]!.className).toContain('created')

    await userEvent.click(screen.getByRole('button', { name: 'Create 2 shifts' }))
    await waitFor(() => expect(props.onCreated).toHaveBeenCalledOnce())
    expect(screen.queryByRole('alert')).toBeNull()
    const startDays = writes().map((call) => (call.body as { start_at: string }).start_at.slice(0, 10))
    // The first draft was sent once only; the retry began at the second.
    expect(startDays).toEqual(['2026-04-01', '2026-04-02', '2026-04-02', '2026-04-03'])
  })

  it('a one-off whose assignment failed retries only the assignment', async () => {
    let assignCalls = 0
    service({
      'POST /api/shifts/shift-1/assignments': () =>
        ++assignCalls === 1 ? { status: 409, body: { error: 'Staff member is already booked.' } } : { body: { missing_skills: [] } },
    })
    const props = open()
    answers([draft({ staffId: 's-1', staffName: 'Jane Smith', date: '2026-03-30', startTime: '09:00', endTime: '17:00' })])
    await generate()
    await userEvent.click(await screen.findByRole('button', { name: 'Create 1 shift' }))
    expect((await screen.findByRole('alert')).textContent).toBe('Staff member is already booked.')
    await userEvent.click(screen.getByRole('button', { name: 'Create 1 shift' }))
    await waitFor(() => expect(props.onCreated).toHaveBeenCalledOnce())
    expect(writes().map((call) => call.path)).toEqual([
      '/api/shifts',
      '/api/shifts/shift-1/assignments',
      '/api/shifts/shift-1/assignments',
    ])
  })

  it('a second Generate replaces the list and forgets which drafts were created', async () => {
    let calls = 0
    service({ 'POST /api/shifts': () => (++calls === 2 ? { status: 400, body: { error: 'No.' } } : { body: { id: `shift-${calls}` } }) })
    open()
    const first = [
      draft({ date: '2026-04-01', startTime: '09:00', endTime: '17:00' }),
      draft({ date: '2026-04-02', startTime: '09:00', endTime: '17:00' }),
    ]
    const second = [draft({ date: '2026-05-01', startTime: '08:00', endTime: '12:00' })]
    answers(first, second)
    await generate()
    await userEvent.click(await screen.findByRole('button', { name: 'Create 2 shifts' }))
    await screen.findByRole('alert')
    expect(cards()[0]!.textContent).toContain('Created')

    await generate('Sam May 1st 8-12')
    await waitFor(() => expect(cards()).toHaveLength(1))
    expect(cards()[0]!.textContent).toBe('2026-05-0108:00–12:00')
    expect(screen.queryByRole('alert')).toBeNull()
    expect(screen.getByRole('button', { name: 'Create 1 shift' })).toBeTruthy()
  })

  it('an empty answer says so and offers a disabled create button', async () => {
    service()
    open()
    answers([])
    await generate()
    expect(await screen.findByText('No shifts could be parsed from that request.')).toBeTruthy()
    expect((screen.getByRole('button', { name: 'Create 0 shifts' }) as HTMLButtonElement).disabled).toBe(true)
  })

  it('a parse failure shows the host’s text and keeps the drafts shown', async () => {
    service()
    open()
    answers(MIXED)
    await generate()
    await waitFor(() => expect(cards()).toHaveLength(4))
    invoke.mockRejectedValueOnce('Apple Intelligence is unavailable on this device')
    await generate('again')
    expect((await screen.findByRole('alert')).textContent).toBe('Apple Intelligence is unavailable on this device')
    expect(cards()).toHaveLength(4)
  })

  it('shows "…" on Generate while the first parse runs', async () => {
    service()
    open()
    let finish: (drafts: ShiftDraft[]) => void = () => {}
    invoke.mockImplementationOnce(() => new Promise((resolve) => (finish = resolve)))
    await generate()
    const waiting = await screen.findByRole('button', { name: '…' })
    expect((waiting as HTMLButtonElement).disabled).toBe(true)
    finish([])
    expect(await screen.findByRole('button', { name: 'Generate' })).toBeTruthy()
  })

  it('Cancel, the close button and Escape close without requests', async () => {
    service()
    const props = open()
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    await userEvent.click(screen.getByRole('button', { name: 'Close' }))
    await userEvent.keyboard('{Escape}')
    expect(props.onCancel).toHaveBeenCalledTimes(3)
    expect(writes()).toEqual([])
  })

  it('without name lists, cards show no names but creation still works', async () => {
    service({
      'GET /api/locations': { status: 500, body: { error: 'Down.' } },
      'GET /api/service-types': { status: 500, body: { error: 'Down.' } },
    })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    open()
    // The parse reads the lists itself; let it see them.
    await waitFor(() => expect(console.error).toHaveBeenCalledTimes(2))
    service()
    answers([draft({ locationId: 'l-ny', serviceTypeId: 't-1', date: '2026-03-30', startTime: '09:00', endTime: '17:00' })])
    await generate()
    await waitFor(() => expect(cards()).toHaveLength(1))
    expect(cards()[0]!.textContent).toBe('2026-03-3009:00–17:00')
  })
})
