import type { OrgAppSettings, ShiftLocation } from './types'

// The phone-side geofence check. The service checks again and its refusal is
// shown as it words it; this check saves a round trip and names the distance.

const EARTH_RADIUS_M = 6_371_000

export interface Position {
  latitude: number
  longitude: number
}

/** Great-circle (haversine) distance in metres. */
export function distanceMeters(a: Position, b: Position): number {
  const rad = (deg: number) => (deg * Math.PI) / 180
  const dLat = rad(b.latitude - a.latitude)
  const dLon = rad(b.longitude - a.longitude)
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a.latitude)) * Math.cos(rad(b.latitude)) * Math.sin(dLon / 2) ** 2
  return 2 * EARTH_RADIUS_M * Math.asin(Math.min(1, Math.sqrt(h)))
}

/** The location's centre when it has both coordinates. */
export function fenceCentre(location: ShiftLocation | null): Position | null {
  if (location === null || location.latitude === null || location.longitude === null) return null
  return { latitude: location.latitude, longitude: location.longitude }
}

/**
 * Whether clocking on this shift needs the phone's position: the location has
 * coordinates and the organisation fences (unknown settings count as fencing,
 * since the service may ask for the position).
 */
export function needsPosition(location: ShiftLocation | null, settings: OrgAppSettings | null): boolean {
  return fenceCentre(location) !== null && (settings?.geofence_enabled ?? true)
}

/** "80 m", "1.2 km". */
export function formatDistance(meters: number): string {
  if (meters < 1000) return `${Math.round(meters)} m`
  return `${(meters / 1000).toFixed(1)} km`
}

/**
 * The refusal when the phone is outside the fence, else null. Without a known
 * radius the phone does not judge; the service does.
 */
export function outsideFenceMessage(
  here: Position,
  location: ShiftLocation,
  radiusMeters: number | null,
  action: 'clock in' | 'clock out',
): string | null {
  const centre = fenceCentre(location)
  if (centre === null || radiusMeters === null) return null
  const distance = distanceMeters(here, centre)
  if (distance <= radiusMeters) return null
  return `You're ${formatDistance(distance)} from ${location.name}. Get within ${formatDistance(radiusMeters)} of it to ${action}.`
}

/** Words for a failed position request (GeolocationPositionError codes). */
export function positionErrorText(code: number | null): string {
  switch (code) {
    case 1:
      return 'Clocking in and out here needs your location. Allow location access for this site in your browser settings, then try again.'
    case 3:
      return 'Finding your location took too long. Try again, ideally near a window or outdoors.'
    case null:
      return "This browser can't share your location, which clocking in and out here needs."
    default:
      return "Your location couldn't be found. Check that location services are on, then try again."
  }
}
