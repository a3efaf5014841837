import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { loadOrgTimeZones, resetZoneCacheForTests, setOrgTimeZone, zoneForLocation } from './zoneCache'

type Reply = { status: number; body: unknown }

function stubService(replies: Record<string, Reply>) {
  const fetchMock = vi.fn(async (url: string) => {
    const path = new URL(url).pathname
    const reply = replies[path] ?? { status: 404, body: { error: 'Not found.' } }
    return new Response(JSON.stringify(reply.body), {
      status: reply.status,
      headers: { 'Content-Type': 'application/json' },
    })
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

const LOCATIONS: Reply = {
  status: 200,
  body: [
    { id: 'loc-syd', timezone: 'Australia/Sydney' },
    { id: 'loc-null', timezone: null },
    { id: 'loc-absent' },
    { id: 'loc-empty', timezone: '' },
  ],
}

describe('zone cache', () => {
  beforeEach(() => resetZoneCacheForTests())
  afterEach(() => vi.unstubAllGlobals())

  it('answers "UTC" for any id before a load', () => {
    expect([zoneForLocation('loc-syd'), zoneForLocation(null), zoneForLocation()]).toEqual(['UTC', 'UTC', 'UTC'])
  })

  it('after a load uses the location zone, else the organisation zone', async () => {
    stubService({ '/api/settings/timezone': { status: 200, body: 'America/Chicago' }, '/api/locations': LOCATIONS })
    await loadOrgTimeZones()
    expect(
      ['loc-syd', 'loc-null', 'loc-absent', 'loc-empty', 'loc-unknown', null].map((id) => zoneForLocation(id)),
    ).toEqual(['Australia/Sydney', 'America/Chicago', 'America/Chicago', 'America/Chicago', 'America/Chicago', 'America/Chicago'])
  })

  it.each([
    ['empty text', ''],
    ['null', null],
  ])('an organisation zone of %s becomes "UTC"', async (_case, zone) => {
    setOrgTimeZone('Europe/Berlin')
    stubService({ '/api/settings/timezone': { status: 200, body: zone }, '/api/locations': LOCATIONS })
    await loadOrgTimeZones()
    expect(zoneForLocation('loc-null')).toBe('UTC')
  })

  it('single flight: concurrent callers share one pair of requests', async () => {
    const fetchMock = stubService({ '/api/settings/timezone': { status: 200, body: 'Asia/Tokyo' }, '/api/locations': LOCATIONS })
    const first = loadOrgTimeZones()
    const second = loadOrgTimeZones()
    expect(second).toBe(first)
    await Promise.all([first, second])
    expect(fetchMock).toHaveBeenCalledTimes(2)
    await loadOrgTimeZones()
    expect(fetchMock).toHaveBeenCalledTimes(4)
  })

  it('a failed request leaves the cache as it was and reaches the caller', async () => {
    stubService({ '/api/settings/timezone': { status: 200, body: 'Asia/Tokyo' }, '/api/locations': LOCATIONS })
    await loadOrgTimeZones()
    stubService({ '/api/settings/timezone': { status: 200, body: 'Europe/Rome' } })
    await expect(loadOrgTimeZones()).rejects.toThrow('Not found.')
    expect([zoneForLocation('loc-syd'), zoneForLocation('x')]).toEqual(['Australia/Sydney', 'Asia/Tokyo'])
  })

  it('setOrgTimeZone replaces the organisation zone; empty text means "UTC"', () => {
    setOrgTimeZone('Europe/Lisbon')
    expect(zoneForLocation('any')).toBe('Europe/Lisbon')
    setOrgTimeZone('')
    expect(zoneForLocation('any')).toBe('UTC')
  })
})
