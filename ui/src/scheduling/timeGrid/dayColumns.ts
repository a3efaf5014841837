import { toZonedWallClock, type WallClock } from '../../frame/timeZones'
import type { Shift } from '../types'
import { wallDate, wallMinutes } from './wallTime'

// Which day column a shift is drawn in: the calendar date of its start as seen
// in its own zone (a location's zone, else the organisation's), not the
// computer's. While a shift is dragged, its proposed times decide instead.

/** Proposed new times of one shift, as wall-clock values in that shift's zone. */
export interface Proposal {
  shiftId: string
  start: WallClock
  end: WallClock
}

/** A shift as drawn: its zone and the wall-clock times shown (proposed while dragged). */
export interface GridItem {
  shift: Shift
  zone: string
  start: WallClock
  end: WallClock
}

export function shiftWallTimes(shift: Shift, zone: string): { start: WallClock; end: WallClock } {
  return { start: toZonedWallClock(shift.start_at, zone), end: toZonedWallClock(shift.end_at, zone) }
}

/**
 * One list per entry of `days` ("yyyy-MM-dd"), each in order of wall-clock
 * start (ties keep the input order). Shifts starting outside the shown days
 * are left out.
 */
export function itemsByDay(
  days: readonly string[],
  shifts: readonly Shift[],
  zoneOf: (shift: Shift) => string,
  proposal: Proposal | null,
): GridItem[][] {
  const columnOf = new Map(days.map((day, index) => [day, index]))
  const columns: GridItem[][] = days.map(() => [])
  for (const shift of shifts) {
    const zone = zoneOf(shift)
    const times =
      proposal !== null && proposal.shiftId === shift.id
        ? { start: proposal.start, end: proposal.end }
        : shiftWallTimes(shift, zone)
    const index = columnOf.get(wallDate(times.start))
    if (index !== undefined) columns[index]?.push({ shift, zone, ...times })
  }
  for (const column of columns) column.sort((a, b) => wallMinutes(a.start) - wallMinutes(b.start))
  return columns
}
