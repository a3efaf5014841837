import { fetchLocationZones, fetchOrgTimeZone } from '../api'

// Process-wide cache of the organisation's zone and each location's zone. It is
// never cleared on sign-out; the next frame reload replaces it.

const DEFAULT_ZONE = 'UTC'

let orgZone = DEFAULT_ZONE
let locationZones = new Map<string, string | null>()
let pendingLoad: Promise<void> | null = null

/**
 * Single flight: callers arriving while a load runs share it. A failure of
 * either request leaves the cache as it was and reaches the caller.
 */
export function loadOrgTimeZones(): Promise<void> {
  if (pendingLoad !== null) return pendingLoad
  const load = (async () => {
    try {
      const [zone, locations] = await Promise.all([fetchOrgTimeZone(), fetchLocationZones()])
      orgZone = zone === null || zone === '' ? DEFAULT_ZONE : zone
      locationZones = new Map(locations.map((location) => [location.id, location.timezone ?? null]))
    } finally {
      pendingLoad = null
    }
  })()
  pendingLoad = load
  return load
}

export function setOrgTimeZone(zone: string): void {
  orgZone = zone === '' ? DEFAULT_ZONE : zone
}

/** The location's own zone when known and non-empty, else the organisation's. */
export function zoneForLocation(locationId?: string | null): string {
  if (locationId) {
    const zone = locationZones.get(locationId)
    if (zone) return zone
  }
  return orgZone
}

export function orgTimeZone(): string {
  return orgZone
}

/** Back to the start-up state; for tests only. */
export function resetZoneCacheForTests(): void {
  orgZone = DEFAULT_ZONE
  locationZones = new Map()
  pendingLoad = null
}
