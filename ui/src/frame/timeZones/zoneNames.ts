import { asUtc, wallClockParts } from './wallClock'

// Offsets, short names and the suffix that marks a time shown in a zone other
// than the computer's.

/** Whole minutes east of UTC that `zone` is at `instant`. */
export function zoneOffsetMinutes(zone: string, instant: Date | number): number {
  const time = new Date(instant).getTime()
  return Math.round((asUtc(wallClockParts(time, zone)) - time) / 60_000)
}

// Making a formatter costs far more than using one, and a week board asks for
// thousands of suffixes: one formatter per zone, made on first use.
const abbreviationFormatters = new Map<string, Intl.DateTimeFormat>()

/** en-US short name ("EST", "GMT+5:30"); the zone name itself when none can be made. Never throws. */
export function zoneAbbreviation(zone: string, instant: Date | number = Date.now()): string {
  try {
    let format = abbreviationFormatters.get(zone)
    if (!format) {
      format = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'short' })
      abbreviationFormatters.set(zone, format)
    }
    const parts = format.formatToParts(instant)
    return parts.find((part) => part.type === 'timeZoneName')?.value ?? zone
  } catch {
    return zone
  }
}

let deviceFormatter: Intl.DateTimeFormat | undefined

/** The computer's zone. Read once: the page does not follow a change of the system zone. */
export function deviceZone(): string {
  deviceFormatter ??= Intl.DateTimeFormat()
  return deviceFormatter.resolvedOptions().timeZone
}

/** Another name with the same offset at `instant` counts as the same clock. Never throws. */
export function zoneDiffersFromDevice(zone: string, instant: Date | number = Date.now()): boolean {
  try {
    const device = deviceZone()
    if (zone === device) return false
    return zoneOffsetMinutes(zone, instant) !== zoneOffsetMinutes(device, instant)
  } catch {
    return true
  }
}

/** " " + short name when the zone's clock differs from the computer's, else "". */
export function zoneSuffix(zone: string, instant: Date | number = Date.now()): string {
  return zoneDiffersFromDevice(zone, instant) ? ` ${zoneAbbreviation(zone, instant)}` : ''
}
