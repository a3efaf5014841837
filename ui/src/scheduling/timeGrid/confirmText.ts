import { wallClockToInstant, zoneSuffix, type WallClock } from '../../frame/timeZones'
import type { WallSpan } from './dragMath'
import { formatTime, formatTimeTight, formatWeekdayMonthDay } from './wallTime'

// Texts of the time grid: block time lines and the question before a change.

export const UPDATE_SHIFT_TITLE = 'Update shift?'
export const UPDATE_SHIFT_CONFIRM = 'Update shift'
export const UPDATE_FAILED_TEXT = 'Failed to update shift'

/** "h:mm a – h:mm a" plus the zone's short name when it is not the computer's clock. */
export function blockTimeLine(start: WallClock, end: WallClock, zone: string): string {
  return `${formatTime(start)} – ${formatTime(end)}${suffixAt(start, zone)}`
}

/**
 * "Change this shift to Mon, Mar 9, 9:00am–5:00pm (was sat, mar 7, 9:00am–5:00pm)."
 * The zone suffix is taken at the new start and follows the new times.
 */
export function updateShiftMessage(proposed: WallSpan, current: WallSpan, zone: string): string {
  const to = `${formatWeekdayMonthDay(proposed.start)}, ${tight(proposed.start)}–${tight(proposed.end)}`
  const was = `${formatWeekdayMonthDay(current.start)}, ${formatTimeTight(current.start)}–${formatTimeTight(current.end)}`
  return `Change this shift to ${to}${suffixAt(proposed.start, zone)} (was ${was.toLowerCase()}).`
}

/** Add-shift title of a day header; `dayLabel` is "MMM d". */
export function addShiftTitle(dayLabel: string): string {
  return `Add shift on ${dayLabel}`
}

function tight(wall: WallClock): string {
  return formatTimeTight(wall).toLowerCase()
}

function suffixAt(start: WallClock, zone: string): string {
  return zoneSuffix(zone, wallClockToInstant(start, zone))
}
