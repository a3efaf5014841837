import { addDays, dateInZone, dayLabel } from './dates'
import { zonedWallClockToInstant } from '../frame/timeZones/wallClock'

// "This week and next" on the phone: from Monday 00:00 of the current week in
// the phone's zone to the Monday two weeks later, with the shifts grouped by
// the day they start on in their own zone.

export interface ShiftWindow {
  from: string
  to: string
}

/** Monday 00:00 of the week holding `today` ("yyyy-MM-dd"), for 14 days, as instants in `zone` (the phone's). */
export function twoWeekWindow(today: string, zone: string): ShiftWindow {
  const [y = 0, m = 1, d = 1] = today.split('-').map(Number)
  const weekday = new Date(Date.UTC(y, m - 1, d)).getUTCDay() // 0 = Sunday
  const monday = addDays(today, -((weekday + 6) % 7))
  return { from: startOfDay(monday, zone), to: startOfDay(addDays(monday, 14), zone) }
}

function startOfDay(date: string, zone: string): string {
  const [y = 0, m = 1, d = 1] = date.split('-').map(Number)
  return zonedWallClockToInstant(y, m, d, 0, 0, zone).toISOString()
}

interface Dated {
  start_at: string
  timezone: string
}

export interface DayGroup<T> {
  /** "yyyy-MM-dd" of the group's first shift, in that shift's own zone. */
  date: string
  /** "Today", "Tomorrow" or "Wed 16 Dec". */
  label: string
  items: T[]
}

/**
 * Groups by the day each item starts on in its own zone, in time order.
 * "Today" and "Tomorrow" are judged in that zone too, so a shift under way
 * where it is worked reads "Today" even when the phone's date differs; such
 * shifts of several zones share one "Today" group.
 */
export function groupByDay<T extends Dated>(items: readonly T[], now: Date | number | string): DayGroup<T>[] {
  const sorted = [...items].sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at))
  const groups = new Map<string, DayGroup<T>>()
  for (const item of sorted) {
    const date = dateInZone(item.start_at, item.timezone)
    const today = dateInZone(now, item.timezone)
    const label = date === today ? 'Today' : date === addDays(today, 1) ? 'Tomorrow' : dayLabel(date)
    const group = groups.get(label)
    if (group) group.items.push(item)
    else groups.set(label, { date, label, items: [item] })
  }
  // In the order of their first shifts: the map keeps insertion order.
  return [...groups.values()]
}
