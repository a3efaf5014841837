import { afterEach, describe, expect, it, vi } from 'vitest'
import * as api from './api'

// What each wrapper puts on the wire: method, path with query, JSON body.

const FROM = '2026-03-02T05:00:00.000Z'
const TO = '2026-03-09T04:59:59.999Z'
const RANGE = '?from=2026-03-02T05%3A00%3A00.000Z&to=2026-03-09T04%3A59%3A59.999Z'

function captureCalls(reply: unknown = {}, contentType = 'application/json') {
  const fetchMock = vi.fn(
    async (_url: string, _init: RequestInit) =>
      new Response(typeof reply === 'string' ? reply : JSON.stringify(reply), {
        status: 200,
        headers: { 'Content-Type': contentType },
      }),
  )
  vi.stubGlobal('fetch', fetchMock)
  return () => {
    const [url, init] = fetchMock.mock.calls[0] ?? ['', {}]
    const parsed = new URL(url)
    return {
      method: init.method,
      path: parsed.pathname + parsed.search,
      body: typeof init.body === 'string' ? (JSON.parse(init.body) as unknown) : undefined,
    }
  }
}

afterEach(() => vi.unstubAllGlobals())

const segment = { service_type_id: 'st1', start_at: FROM, end_at: TO }

describe('schedule calls', () => {
  it.each([
    ['list shifts', () => api.listShifts(FROM, TO), 'GET', `/api/shifts${RANGE}`, undefined],
    ['detail rows', () => api.listShiftDetails(FROM, TO), 'GET', `/api/shifts/details${RANGE}`, undefined],
    ['one shift', () => api.getShift('s1'), 'GET', '/api/shifts/s1', undefined],
    ['for staff', () => api.listShiftsForStaff('p1', FROM, TO), 'GET', `/api/shifts/for-staff/p1${RANGE}`, undefined],
    ['for client', () => api.listShiftsForClient('c1', FROM, TO), 'GET', `/api/shifts/for-client/c1${RANGE}`, undefined],
    [
      'create shift',
      () => api.createShift({ org_id: 'o1', start_at: FROM, end_at: TO, publish: false, break_minutes: null, segments: [segment] }),
      'POST',
      '/api/shifts',
      { org_id: 'o1', start_at: FROM, end_at: TO, publish: false, break_minutes: null, segments: [segment] },
    ],
    [
      'create series',
      () => api.createSeries({ org_id: 'o1', rrule: 'FREQ=DAILY', start_time: '22:00:00', end_time: '06:00:00', min_staff: 1 }),
      'POST',
      '/api/series',
      { org_id: 'o1', rrule: 'FREQ=DAILY', start_time: '22:00:00', end_time: '06:00:00', min_staff: 1 },
    ],
    ['job status', () => api.getJob('j1'), 'GET', '/api/jobs/j1', undefined],
    [
      'update',
      () => api.updateShift('s1', { start_at: FROM, end_at: TO, break_minutes: null, segments: [], scope: 'this_and_future' }),
      'PUT',
      '/api/shifts/s1',
      { start_at: FROM, end_at: TO, break_minutes: null, segments: [], scope: 'this_and_future' },
    ],
    ['cancel by default', () => api.cancelOrDeleteShift('s1', 'this_only', 'Client away'), 'DELETE', '/api/shifts/s1', { scope: 'this_only', reason: 'Client away', mode: 'cancel' }],
    ['delete', () => api.cancelOrDeleteShift('s1', 'all_in_series', null, 'delete'), 'DELETE', '/api/shifts/s1', { scope: 'all_in_series', reason: null, mode: 'delete' }],
    ['publish, default scope', () => api.publishShift('s1'), 'POST', '/api/shifts/s1/publish', { scope: 'this_only' }],
    ['publish with scope', () => api.publishShift('s1', 'all_in_series'), 'POST', '/api/shifts/s1/publish', { scope: 'all_in_series' }],
    ['open for pickup', () => api.setOpenForPickup('s1', true), 'POST', '/api/shifts/s1/open-for-pickup', { open: true }],
    [
      'approve',
      () => api.approveShifts({ shift_ids: ['s1', 's2'], approval_type: 'billing', approved: false }),
      'POST',
      '/api/shifts/approve',
      { shift_ids: ['s1', 's2'], approval_type: 'billing', approved: false },
    ],
    ['export', () => api.exportShiftsCsv(['s1']), 'POST', '/api/shifts/export', { shift_ids: ['s1'] }],
    [
      'copy week',
      () => api.copyWeek({ source_week_start: '2026-03-02', target_week_start: '2026-03-09', copy_assignments: true }),
      'POST',
      '/api/shifts/copy-week',
      { source_week_start: '2026-03-02', target_week_start: '2026-03-09', copy_assignments: true },
    ],
    ['assignments of a shift', () => api.listShiftAssignments('s1'), 'GET', '/api/shifts/s1/assignments', undefined],
    ['assignments in range', () => api.listAssignmentsInRange(FROM, TO), 'GET', `/api/shifts/assignments${RANGE}`, undefined],
    ['assign without scope', () => api.assignStaff('s1', 'p1'), 'POST', '/api/shifts/s1/assignments', { staff_id: 'p1' }],
    ['assign with scope', () => api.assignStaff('s1', 'p1', 'this_and_future'), 'POST', '/api/shifts/s1/assignments', { staff_id: 'p1', scope: 'this_and_future' }],
    ['unassign without scope has no query', () => api.unassignStaff('s1', 'p1'), 'DELETE', '/api/shifts/s1/assignments/p1', undefined],
    ['unassign with scope', () => api.unassignStaff('s1', 'p1', 'all_in_series'), 'DELETE', '/api/shifts/s1/assignments/p1?scope=all_in_series', undefined],
    ['segments of a shift', () => api.listShiftSegments('s1'), 'GET', '/api/shifts/s1/segments', undefined],
    ['segments in range', () => api.listSegmentsInRange(FROM, TO), 'GET', `/api/shifts/segments${RANGE}`, undefined],
    ['recommendations', () => api.listRecommendations('s1'), 'GET', '/api/shifts/s1/recommendations', undefined],
    ['clock events', () => api.listShiftClockEvents('s1'), 'GET', '/api/shifts/s1/clock-events', undefined],
    ['no-show', () => api.markNoShow('s1', { staff_id: 'p1', note: null }), 'POST', '/api/shifts/s1/no-show', { staff_id: 'p1', note: null }],
  ] as [string, () => Promise<unknown>, string, string, unknown][])('%s', async (_case, call, method, path, body) => {
    const sent = captureCalls()
    await call()
    expect(sent()).toEqual({ method, path, body })
  })

  it('hands back the export reply as text', async () => {
    captureCalls('"id","start"\n"s1","x"', 'text/csv')
    await expect(api.exportShiftsCsv(['s1'])).resolves.toBe('"id","start"\n"s1","x"')
  })
})
