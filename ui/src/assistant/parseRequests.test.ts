import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, tokenFor } from '../testService'
import { loadParseContext, parseScheduleRequest, parseShiftRequest } from './parseRequests'
import type { ParseContext } from './parseTypes'

type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>

const STAFF = [
  { id: 's-2', full_name: 'Sam Lee', active: false },
  { id: 's-1', full_name: 'Jane Smith', active: true },
]
const LOCATIONS = [{ id: 'l-1', name: 'Downtown', timezone: null }]
const SERVICES = [{ id: 't-1', name: 'Cleaning', active: true }]

function serviceWithLists(overrides: Record<string, { status: number; body: unknown }> = {}) {
  return stubService({
    'GET /api/staff': { body: STAFF },
    'GET /api/locations': { body: LOCATIONS },
    'GET /api/service-types': { body: SERVICES },
    ...overrides,
  })
}

describe('on-device parse routines', () => {
  let invoke: Mock<Invoke>
  beforeEach(() => {
    useSession.getState().setAuth(tokenFor('o1'), 'u1', 'Owner', 'owner', 'o1')
    invoke = vi.fn<Invoke>(async () => [])
    window.__TANDOR_NATIVE__ = { invoke }
  })
  afterEach(() => {
    vi.unstubAllGlobals()
    delete window.__TANDOR_NATIVE__
  })

  it('builds the context from every record, in the order served, with names only', async () => {
    serviceWithLists()
    expect(await loadParseContext()).toEqual({
      staff: [
        { id: 's-2', name: 'Sam Lee' },
        { id: 's-1', name: 'Jane Smith' },
      ],
      locations: [{ id: 'l-1', name: 'Downtown' }],
      services: [{ id: 't-1', name: 'Cleaning' }],
    })
  })

  it.each([
    ['shift', parseShiftRequest, 'parse_shift_request'],
    ['schedule', parseScheduleRequest, 'parse_schedule_request'],
  ] as const)('%s parse sends the text untouched with a fresh context', async (_case, parse, command) => {
    serviceWithLists()
    await parse('  Jane tomorrow 9-5 ')
    await parse('Sam Saturdays 10-2')
    expect(invoke).toHaveBeenCalledTimes(2)
    const [sentCommand, args] = invoke.mock.calls[0]!
    expect(sentCommand).toBe(command)
    expect(args?.text).toBe('  Jane tomorrow 9-5 ')
    expect((args?.context as ParseContext).staff).toHaveLength(2)
  })

  it('a failed list read fails the parse with its message and asks the host nothing', async () => {
    serviceWithLists({ 'GET /api/locations': { status: 403, body: { error: 'Not allowed.' } } })
    await expect(parseScheduleRequest('Jane 9-5')).rejects.toThrow('Not allowed.')
    expect(invoke).not.toHaveBeenCalled()
  })

  it('a host failure naming an invalid token signs out with the session-expiry text', async () => {
    serviceWithLists()
    invoke.mockRejectedValueOnce('Unauthorized: invalid token')
    await expect(parseShiftRequest('Jane 9-5')).rejects.toBe('Your session has expired. Please log in again.')
    expect(useSession.getState().token).toBeNull()
  })

  it('other host failures pass through as they came', async () => {
    serviceWithLists()
    invoke.mockRejectedValueOnce('Apple Intelligence is unavailable on this device')
    await expect(parseShiftRequest('Jane 9-5')).rejects.toBe('Apple Intelligence is unavailable on this device')
  })
})
