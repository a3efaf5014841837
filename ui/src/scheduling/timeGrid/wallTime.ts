import type { WallClock } from '../../frame/timeZones'

// Arithmetic and formatting on wall-clock values, with no zone involved: a
// WallClock is counted in "wall minutes" as if its fields were UTC, so adding
// 60 always moves the clock face by one hour, even across a daylight-saving
// change of the zone the value belongs to. Only turning a value into an instant
// (wallClockToInstant) looks at the zone. Seconds and milliseconds are dropped.

export const MINUTES_PER_DAY = 1440

export function wallMinutes(wall: WallClock): number {
  return Date.UTC(wall.year, wall.month - 1, wall.day, wall.hour, wall.minute) / 60_000
}

export function wallFromMinutes(minutes: number): WallClock {
  const d = new Date(minutes * 60_000)
  return {
    year: d.getUTCFullYear(),
    month: d.getUTCMonth() + 1,
    day: d.getUTCDate(),
    hour: d.getUTCHours(),
    minute: d.getUTCMinutes(),
    second: 0,
    millisecond: 0,
  }
}

/** Wall minutes of 00:00 on the calendar date "yyyy-MM-dd". */
export function dateMidnightMinutes(date: string): number {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  return Date.UTC(year, month - 1, day) / 60_000
}

/** "yyyy-MM-dd" of the wall clock's calendar day. */
export function wallDate(wall: WallClock): string {
  return `${String(wall.year).padStart(4, '0')}-${pad2(wall.month)}-${pad2(wall.day)}`
}

const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']

// The formatters below read the fields directly rather than through a device
// Date, so a wall time that the computer's own zone skips (02:30 on its
// spring-forward night) is still written as it is.

/** "EEE" */
export function formatWeekday(wall: WallClock): string {
  return WEEKDAYS[new Date(Date.UTC(wall.year, wall.month - 1, wall.day)).getUTCDay()] ?? ''
}

/** "MMM d" */
export function formatMonthDay(wall: WallClock): string {
  return `${MONTHS[wall.month - 1] ?? ''} ${wall.day}`
}

/** "EEE, MMM d" */
export function formatWeekdayMonthDay(wall: WallClock): string {
  return `${formatWeekday(wall)}, ${formatMonthDay(wall)}`
}

/** "h:mm a", e.g. "9:05 AM". */
export function formatTime(wall: WallClock): string {
  return `${hour12(wall.hour)}:${pad2(wall.minute)} ${meridiem(wall.hour)}`
}

/** "h:mma", e.g. "9:05AM". */
export function formatTimeTight(wall: WallClock): string {
  return `${hour12(wall.hour)}:${pad2(wall.minute)}${meridiem(wall.hour)}`
}

/** "h a" for an hour of the day 0–23, e.g. "1 PM". */
export function formatHour(hour: number): string {
  return `${hour12(hour)} ${meridiem(hour)}`
}

/** The wall clock of 00:00 on "yyyy-MM-dd"; for formatting a day column's date. */
export function dateWall(date: string): WallClock {
  return wallFromMinutes(dateMidnightMinutes(date))
}

function hour12(hour: number): number {
  return hour % 12 === 0 ? 12 : hour % 12
}

function meridiem(hour: number): string {
  return hour < 12 ? 'AM' : 'PM'
}

function pad2(value: number): string {
  return String(value).padStart(2, '0')
}
