import { format, formatDistance, isValid, parse } from 'date-fns'
import { orgTimeZone, toZonedWallClock, zoneSuffix } from '../frame/timeZones'
import { countLabel } from '../shared/listFilter'

// The words of the requests page: counts, empty states, dates and the
// time-off conflict notice.

export type RequestKind = 'swaps' | 'claims' | 'timeOff'

/** "3 requests", "1 claim": the rows shown after chip and search. */
export function shownCountText(kind: RequestKind, n: number): string {
  return countLabel(n, kind === 'claims' ? 'claim' : 'request')
}

export interface EmptyText {
  title: string
  hint: string
}

const NOTHING_PENDING = 'Nothing pending your approval.'
const ADJUST_FILTER = 'Try adjusting the filter.'

/** What an empty table says; `onDefaultChip` is true under "Needs Review" or "Pending". */
export function emptyText(kind: RequestKind, onDefaultChip: boolean): EmptyText {
  switch (kind) {
    case 'swaps':
      return { title: 'No swap requests found', hint: onDefaultChip ? NOTHING_PENDING : ADJUST_FILTER }
    case 'claims':
      return {
        title: 'No open-shift claims found',
        hint: onDefaultChip
          ? `${NOTHING_PENDING} Flag a shift \u201cOpen for pickup\u201d to let staff claim it.`
          : ADJUST_FILTER,
      }
    case 'timeOff':
      return {
        title: 'No time-off requests found',
        hint: onDefaultChip ? `${NOTHING_PENDING} Staff request time off from the mobile app.` : ADJUST_FILTER,
      }
  }
}

/** The amber notice after approving time off over shifts the person still holds; null when there are none. */
export function conflictNotice(conflictingShifts: number): string | null {
  if (conflictingShifts <= 0) return null
  const verb = conflictingShifts === 1 ? ' is' : 's are'
  return `Approved \u2014 heads up: ${conflictingShifts} shift${verb} still assigned to this person inside the range. Reassign or cancel them from the Schedule.`
}

/** The Conflicts cell: "2 shifts assigned", or "—" when there are none. */
export function conflictsCellText(count: number): string {
  if (count <= 0) return '\u2014'
  return `${count} shift${count === 1 ? '' : 's'} assigned`
}

/** A Date whose device-local fields are the wall clock of `instant` in `zone`; for formatting only. */
function wallDate(instant: string, zone: string): Date {
  const w = toZonedWallClock(instant, zone)
  return new Date(w.year, w.month - 1, w.day, w.hour, w.minute)
}

/** The row's own zone; the organisation's when the service sent none. */
export function rowZone(timezone: string | null | undefined): string {
  return timezone !== null && timezone !== undefined && timezone !== '' ? timezone : orgTimeZone()
}

/** "Mon 2 Mar", the shift's start date in its zone. */
export function shiftDateText(startAt: string, zone: string): string {
  return format(wallDate(startAt, zone), 'EEE d MMM')
}

/** "9:00 AM – 5:00 PM", plus " EST" when the zone's clock differs from this computer's. */
export function shiftTimeText(startAt: string, endAt: string, zone: string): string {
  const start = format(wallDate(startAt, zone), 'h:mm a')
  const end = format(wallDate(endAt, zone), 'h:mm a')
  return `${start} \u2013 ${end}${zoneSuffix(zone, Date.parse(startAt))}`
}

/** A calendar date as "Mon 2 Mar", read in the device's calendar so no zone can move it; unreadable text as it is. */
function calendarDateText(date: string): string {
  const day = parse(date, 'yyyy-MM-dd', new Date(2000, 0, 1))
  return isValid(day) ? format(day, 'EEE d MMM') : date
}

/** One date for a single day, else "start – end". */
export function timeOffDatesText(startDate: string, endDate: string): string {
  const start = calendarDateText(startDate)
  return startDate === endDate ? start : `${start} \u2013 ${calendarDateText(endDate)}`
}

/** "about 3 hours ago"; "—" for an unreadable instant. */
export function submittedText(createdAt: string, now: number): string {
  const at = Date.parse(createdAt)
  return Number.isNaN(at) ? '\u2014' : formatDistance(at, now, { addSuffix: true })
}

/** The first character of a name in capitals, for the coloured circle. */
export function nameInitial(name: string | null | undefined): string {
  const first = Array.from((name ?? '').trim())[0]
  return first === undefined ? '' : first.toUpperCase()
}
