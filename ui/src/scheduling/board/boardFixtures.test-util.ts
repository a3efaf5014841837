import { vi } from 'vitest'
import { loadOrgTimeZones } from '../../frame/timeZones'
import { stubService } from '../../testService'
import type { Shift } from '../types'

// Shared by the board's tests. The machine zone is pinned to New York by the
// test config; the organisation works in New York, one location in London,
// one in Tokyo and one with no zone of its own.

export async function loadTestZones(): Promise<void> {
  stubService({
    'GET /api/settings/timezone': { body: 'America/New_York' },
    'GET /api/locations': {
      body: [
        { id: 'lon', timezone: 'Europe/London' },
        { id: 'tyo', timezone: 'Asia/Tokyo' },
        { id: 'plain', timezone: null },
      ],
    },
  })
  await loadOrgTimeZones()
  vi.unstubAllGlobals()
}

export function shift(over: Partial<Shift> & { id: string; start_at: string }): Shift {
  return {
    org_id: 'org1',
    end_at: new Date(Date.parse(over.start_at) + 8 * 3_600_000).toISOString(),
    status: 'published',
    series_id: null,
    client_id: null,
    service_type_id: null,
    location_id: null,
    notes: null,
    break_minutes: null,
    open_for_pickup: false,
    cancellation_reason: null,
    ...over,
  }
}

/** Device-local midnights from `first` ("yyyy-MM-dd"), `count` days. */
export function localDays(first: string, count = 7): Date[] {
  const [year = 0, month = 1, day = 1] = first.split('-').map(Number)
  return Array.from({ length: count }, (_, i) => new Date(year, month - 1, day + i))
}
