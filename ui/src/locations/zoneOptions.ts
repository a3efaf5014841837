// The zone names offered by TimeZoneSelect. The platform's list has a few
// hundred entries, so it is read once per module and reused by every picker.

/** Offered when the platform cannot list its zones. */
export const FALLBACK_ZONES: readonly string[] = [
  'UTC',
  'America/New_York',
  'America/Chicago',
  'America/Denver',
  'America/Los_Angeles',
  'Europe/London',
  'Europe/Paris',
  'Asia/Tokyo',
  'Australia/Sydney',
]

type SupportedValuesOf = (key: 'timeZone') => string[]

/** The platform's IANA zone names, or the fallback list when it cannot list them. */
export function listZones(supportedValuesOf: SupportedValuesOf | undefined): readonly string[] {
  if (typeof supportedValuesOf !== 'function') return FALLBACK_ZONES
  try {
    const zones = supportedValuesOf('timeZone')
    return zones.length > 0 ? zones : FALLBACK_ZONES
  } catch {
    return FALLBACK_ZONES
  }
}

const intlWithValues = Intl as { supportedValuesOf?: SupportedValuesOf }

export const ZONES: readonly string[] = listZones(intlWithValues.supportedValuesOf?.bind(Intl))

/** "America/New_York" → "America/New York". */
export function zoneLabel(zone: string): string {
  return zone.replaceAll('_', ' ')
}
