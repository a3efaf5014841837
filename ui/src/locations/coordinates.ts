import type { Location } from './api'

// The "or coordinates" fields of a location's geofence row: both filled with
// numbers sets the centre, both empty clears it, anything else is refused.

export const COORDINATES_MESSAGE = 'Enter both latitude and longitude as numbers, or clear both.'

export type CoordinateInput =
  | { kind: 'set'; latitude: number; longitude: number }
  | { kind: 'clear' }
  | { kind: 'invalid' }

function parseNumber(text: string): number | null {
  if (text === '') return null
  const value = Number(text)
  return Number.isFinite(value) ? value : null
}

/** Reads the two field texts (trimmed here). No range checks: the service decides. */
export function parseCoordinatePair(latitudeText: string, longitudeText: string): CoordinateInput {
  const lat = latitudeText.trim()
  const lon = longitudeText.trim()
  if (lat === '' && lon === '') return { kind: 'clear' }
  const latitude = parseNumber(lat)
  const longitude = parseNumber(lon)
  if (latitude === null || longitude === null) return { kind: 'invalid' }
  return { kind: 'set', latitude, longitude }
}

/** A stored coordinate as the field shows it; empty when not set. */
export function coordinateText(value: number | null): string {
  return value === null ? '' : String(value)
}

/** True while either trimmed field differs from what the location stores. */
export function coordinatesEdited(
  location: Pick<Location, 'latitude' | 'longitude'>,
  latitudeText: string,
  longitudeText: string,
): boolean {
  return (
    latitudeText.trim() !== coordinateText(location.latitude) ||
    longitudeText.trim() !== coordinateText(location.longitude)
  )
}

/** The add form's note after an address pick; degrees at 5 decimals. */
export function pickedCentreText(latitude: number, longitude: number): string {
  return `Geofence centre set from this address (${latitude.toFixed(5)}, ${longitude.toFixed(5)})`
}
