import { format } from 'date-fns'
import { toZonedWallClock } from '../frame/timeZones'

/**
 * `instant` formatted with an LDML `pattern` as the clocks of `zone` show it.
 * The wall clock is put into a device-local Date only for the formatter.
 */
export function formatInZone(instant: string, zone: string, pattern: string): string {
  const w = toZonedWallClock(instant, zone)
  return format(new Date(w.year, w.month - 1, w.day, w.hour, w.minute, w.second), pattern)
}

/** `instant` formatted on this device's own clock. */
export function formatOnDevice(instant: string, pattern: string): string {
  return format(new Date(instant), pattern)
}
