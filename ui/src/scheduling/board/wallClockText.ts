import type { WallClock } from '../../frame/timeZones'

// English LDML-style texts of a zone's wall clock. Built from the fields
// themselves, not through a device-local Date, so a wall time that does not
// exist on this computer (a spring-forward gap here) is still written as the
// zone shows it.

const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'] as const
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'] as const

/** "yyyy-MM-dd" of the wall clock's calendar date. */
export function wallDateKey(wall: Pick<WallClock, 'year' | 'month' | 'day'>): string {
  return `${wall.year}-${pad2(wall.month)}-${pad2(wall.day)}`
}

/** "EEE, MMM d", e.g. "Mon, Mar 2". */
export function wallDayText(wall: Pick<WallClock, 'year' | 'month' | 'day'>): string {
  const weekday = WEEKDAYS[new Date(Date.UTC(wall.year, wall.month - 1, wall.day)).getUTCDay()]
  return `${weekday}, ${MONTHS[wall.month - 1]} ${wall.day}`
}

/** "h:mma" in lower case, e.g. "9:00am", "12:30pm". */
export function wallTimeText(wall: Pick<WallClock, 'hour' | 'minute'>): string {
  const hour12 = wall.hour % 12 === 0 ? 12 : wall.hour % 12
  return `${hour12}:${pad2(wall.minute)}${wall.hour < 12 ? 'am' : 'pm'}`
}

function pad2(value: number): string {
  return String(value).padStart(2, '0')
}
