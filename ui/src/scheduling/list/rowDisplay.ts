import { format } from 'date-fns'
import { toZonedWallClock, zoneSuffix } from '../../frame/timeZones'
import { shiftVariance, VARIANCE_TONES, varianceText } from '../variance'
import type { ShiftDetailRow } from '../types'

// What one row of the shift list shows. Times are read in the row's zone (its
// location's, else the organisation's), which the caller passes in.

/** A Date whose device-local fields are the wall clock of `instant` in `zone`; for formatting only. */
function wallDate(instant: string, zone: string): Date {
  const w = toZonedWallClock(instant, zone)
  return new Date(w.year, w.month - 1, w.day, w.hour, w.minute)
}

/** "Mon, Mar 2" */
export function rowDateText(row: Pick<ShiftDetailRow, 'start_at'>, zone: string): string {
  return format(wallDate(row.start_at, zone), 'EEE, MMM d')
}

/** "9:00 AM – 5:00 PM", plus " EST" when the zone's clock differs from this computer's. */
export function rowTimeText(row: Pick<ShiftDetailRow, 'start_at' | 'end_at'>, zone: string): string {
  const start = format(wallDate(row.start_at, zone), 'h:mm a')
  const end = format(wallDate(row.end_at, zone), 'h:mm a')
  return `${start} \u2013 ${end}${zoneSuffix(zone, Date.parse(row.start_at))}`
}

export interface WorkedBadge {
  text: string
  tone: 'green' | 'amber' | 'orange' | 'blue' | null
  /** Hover text; absent when nothing was clocked. */
  title?: string
}

const hours = (minutes: number) => (minutes / 60).toFixed(2)

export function workedBadge(row: ShiftDetailRow): WorkedBadge {
  const variance = shiftVariance(row)
  switch (variance.kind) {
    case 'none':
      return { text: varianceText(variance), tone: null }
    case 'open':
      return { text: varianceText(variance), tone: VARIANCE_TONES.open, title: 'Clocked in, not yet clocked out' }
    default:
      return {
        text: varianceText(variance),
        tone: VARIANCE_TONES[variance.kind],
        title: `Worked ${hours(variance.actualMin)}h vs ${hours(variance.scheduledMin)}h scheduled`,
      }
  }
}

/** Initials badges shown per shift before the rest become "+n". */
export const MAX_STAFF_BADGES = 4

export type StaffCell =
  | { kind: 'staff'; people: { name: string; initials: string }[]; more: number }
  | { kind: 'open' }
  | { kind: 'unassigned' }

/** "Ann Lee" → "AL", "Cher" → "C". */
export function initialsOf(name: string): string {
  const words = name.trim().split(/\s+/).filter((w) => w !== '')
  const first = words[0]?.[0] ?? ''
  const last = words.length > 1 ? (words[words.length - 1]?.[0] ?? '') : ''
  return (first + last).toUpperCase()
}

export function staffCell(row: Pick<ShiftDetailRow, 'staff_names' | 'open_for_pickup'>): StaffCell {
  const names = (row.staff_names ?? '').split(', ').filter((n) => n.trim() !== '')
  if (names.length === 0) return row.open_for_pickup ? { kind: 'open' } : { kind: 'unassigned' }
  return {
    kind: 'staff',
    people: names.slice(0, MAX_STAFF_BADGES).map((name) => ({ name, initials: initialsOf(name) })),
    more: Math.max(0, names.length - MAX_STAFF_BADGES),
  }
}
