import { toZonedWallClock, zoneSuffix } from '../../frame/timeZones'
import { shiftStatusLabel, shiftStatusTone, type StatusTone } from '../labels'
import { formatTime, formatWeekdayMonthDay } from '../timeGrid/wallTime'
import type { Shift } from '../types'
import type { ClockEvent } from './clockApi'

// What the detail panel shows and offers for a shift. Pure: the panel passes
// the shift, its lists, the zone and "now".

/** "in" after a `clock_in`, "out" after any other type, null with no event. */
export type ClockState = 'in' | 'out' | null

/** The last event of the member in the order received decides. */
export function clockStateOf(events: readonly ClockEvent[], staffId: string): ClockState {
  for (let i = events.length - 1; i >= 0; i--) {
    const event = events[i]
    if (event?.staff_id === staffId) return event.event_type === 'clock_in' ? 'in' : 'out'
  }
  return null
}

export interface StatusButtons {
  publish: boolean
  cancel: boolean
  delete: boolean
}

/** The action buttons of the status row; every user sees them and the service decides. */
export function statusButtons(status: string): StatusButtons {
  return {
    publish: status === 'draft',
    cancel: status !== 'cancelled' && status !== 'completed',
    delete: status !== 'completed' && status !== 'in_progress',
  }
}

export function statusPill(status: string): { label: string; tone: StatusTone } {
  return { label: shiftStatusLabel(status), tone: shiftStatusTone(status) }
}

/** Only for someone with no clock event on a shift that has begun and is not cancelled. */
export function canMarkNoShow(canEdit: boolean, clock: ClockState, shift: Shift, now: number): boolean {
  return canEdit && clock === null && Date.parse(shift.start_at) < now && shift.status !== 'cancelled'
}

export function pickupSectionShown(canEdit: boolean, status: string): boolean {
  return canEdit && status !== 'cancelled' && status !== 'completed'
}

/** Staff on the shift block opening it; a shift already open can always be closed. */
export function pickupBoxDisabled(assignedCount: number, open: boolean): boolean {
  return assignedCount > 0 && !open
}

export function pickupHint(assignedCount: number, open: boolean, status: string): string {
  if (assignedCount > 0) return 'Staff assigned — not claimable.'
  if (open) {
    return `Eligible staff can claim this shift from the mobile app${status === 'draft' ? " once it's published" : ''}.`
  }
  return 'Turn on to let staff claim this shift.'
}

export function pendingClaimsTitle(count: number): string {
  return `${count} pending claim${count === 1 ? '' : 's'}`
}

/** "h:mm a" of an instant in the zone. */
export function timeInZone(instant: string, zone: string): string {
  return formatTime(toZonedWallClock(instant, zone))
}

/** "h:mm a – h:mm a" plus the zone suffix when the zone is not the computer's. */
export function timeRangeText(startAt: string, endAt: string, zone: string): string {
  return `${timeInZone(startAt, zone)} – ${timeInZone(endAt, zone)}${zoneSuffix(zone, Date.parse(startAt))}`
}

export interface HeaderTexts {
  /** "EEE, MMM d" of the start. */
  date: string
  time: string
}

export function headerTexts(shift: Shift, zone: string): HeaderTexts {
  return {
    date: formatWeekdayMonthDay(toZonedWallClock(shift.start_at, zone)),
    time: timeRangeText(shift.start_at, shift.end_at, zone),
  }
}

/** "break_start" → "Break Start". */
export function eventTypeLabel(type: string): string {
  return type
    .replace(/_/g, ' ')
    .split(' ')
    .map((word) => (word === '' ? word : word[0]!.toUpperCase() + word.slice(1)))
    .join(' ')
}

/** Title of the adjusted mark: the first-recorded time and who corrected it when known. */
export function adjustedTitle(event: ClockEvent, zone: string): string {
  const original = event.original_occurred_at === null ? 'unknown' : timeInZone(event.original_occurred_at, zone)
  const by = event.adjusted_by_name ? ` · adjusted by ${event.adjusted_by_name}` : ''
  return `Original: ${original}${by}`
}

export interface BreakOverrun {
  staffName: string
  minutes: number
}

/**
 * Staff whose paired breaks on the shift add up to more than the allowance.
 * Events are taken in time order; an end with no open break and a break never
 * ended count nothing.
 */
export function breakOverruns(events: readonly ClockEvent[], allowanceMinutes: number): BreakOverrun[] {
  const sorted = [...events].sort((a, b) => Date.parse(a.occurred_at) - Date.parse(b.occurred_at))
  const totals = new Map<string, { name: string; minutes: number; openedAt: number | null }>()
  for (const event of sorted) {
    const entry = totals.get(event.staff_id) ?? { name: event.staff_name, minutes: 0, openedAt: null }
    totals.set(event.staff_id, entry)
    if (event.event_type === 'break_start') {
      entry.openedAt = Date.parse(event.occurred_at)
    } else if (event.event_type === 'break_end' && entry.openedAt !== null) {
      entry.minutes += Math.max(0, (Date.parse(event.occurred_at) - entry.openedAt) / 60_000)
      entry.openedAt = null
    }
  }
  return [...totals.values()]
    .filter((entry) => entry.minutes > allowanceMinutes)
    .map((entry) => ({ staffName: entry.name, minutes: Math.round(entry.minutes) }))
}

export function noShowQuestion(name: string): string {
  return `Mark ${name} as a no-show for this shift? It moves to Attendance for review.`
}
