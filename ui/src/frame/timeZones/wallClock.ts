// Conversions between UTC instants and the wall clock of an IANA zone, using
// the platform's time-zone database through Intl. One numeric en-US formatter
// per zone is created on first use and kept for the life of the page.

/** Civil date and time with no zone attached; month is 1–12. Never sent to the service. */
export interface WallClock {
  year: number
  month: number
  day: number
  hour: number
  minute: number
  second: number
  millisecond: number
}

export interface WallClockFields {
  year: number
  month: number
  day: number
  hour: number
  minute: number
  second: number
}

const formatters = new Map<string, Intl.DateTimeFormat>()

function formatterFor(zone: string): Intl.DateTimeFormat {
  let formatter = formatters.get(zone)
  if (formatter === undefined) {
    formatter = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
      hour12: false,
    })
    formatters.set(zone, formatter)
  }
  return formatter
}

/** Number of formatters created so far; lets tests see that conversions reuse them. */
export function cachedFormatterCount(): number {
  return formatters.size
}

/** The fields a clock in `zone` shows at `instant`. Throws for an invalid zone name. */
export function wallClockParts(instant: Date | number, zone: string): WallClockFields {
  const fields: WallClockFields = { year: 0, month: 0, day: 0, hour: 0, minute: 0, second: 0 }
  for (const part of formatterFor(zone).formatToParts(instant)) {
    if (part.type in fields) fields[part.type as keyof WallClockFields] = Number(part.value)
  }
  // Some engines write midnight as 24 under a 24-hour clock.
  if (fields.hour === 24) fields.hour = 0
  return fields
}

/** `value` is an ISO-8601 text, a time value in ms, or a Date. Keeps the instant's milliseconds. */
export function toZonedWallClock(value: string | number | Date, zone: string): WallClock {
  const instant = new Date(value)
  return { ...wallClockParts(instant, zone), millisecond: instant.getUTCMilliseconds() }
}

/**
 * The instant at which `zone` shows the given wall time (month 1–12, seconds 0).
 * Two correction passes: inside a spring-forward gap the result moves by the
 * change amount (earlier for zones behind UTC, later otherwise); inside a
 * fall-back overlap it picks the earlier occurrence for zones at or behind UTC
 * and the later one for zones at or ahead of UTC.
 */
export function zonedWallClockToInstant(
  year: number,
  month: number,
  day: number,
  hour: number,
  minute: number,
  zone: string,
): Date {
  const wall = Date.UTC(year, month - 1, day, hour, minute, 0)
  let guess = wall
  for (let pass = 0; pass < 2; pass++) {
    const shown = asUtc(wallClockParts(guess, zone))
    guess = wall - (shown - guess)
  }
  return new Date(guess)
}

/** "yyyy-MM-dd" and "HH:mm" typed in `zone` → ISO-8601 UTC text with milliseconds and Z. */
export function wallDateTimeToIso(date: string, time: string, zone: string): string {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  const [hour = NaN, minute = NaN] = time.split(':').map(Number)
  return zonedWallClockToInstant(year, month, day, hour, minute, zone).toISOString()
}

/** Seconds and milliseconds of the wall clock are dropped. */
export function wallClockToInstant(wall: WallClock, zone: string): Date {
  return zonedWallClockToInstant(wall.year, wall.month, wall.day, wall.hour, wall.minute, zone)
}

/** The fields read as if they were UTC, as a time value in ms. */
export function asUtc(fields: WallClockFields): number {
  return Date.UTC(fields.year, fields.month - 1, fields.day, fields.hour, fields.minute, fields.second)
}
