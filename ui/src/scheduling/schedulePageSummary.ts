import { toZonedWallClock, zoneSuffix } from '../frame/timeZones'
import { wallDateKey, wallDayText, wallTimeText } from './board/wallClockText'
import type { RangeAssignment, Shift } from './types'

// Texts of the schedule's read-only shift summary. Times are written in the
// shift's own zone, with the zone's short name when it differs from the device's.

/**
 * "Mon, Mar 2, 9:00am–5:00pm" on one date; "Mon, Mar 2, 10:00pm – Tue, Mar 3,
 * 6:00am" when the shift ends on a later date in its zone.
 */
export function summaryTimeText(shift: Pick<Shift, 'start_at' | 'end_at'>, zone: string): string {
  const start = toZonedWallClock(shift.start_at, zone)
  const end = toZonedWallClock(shift.end_at, zone)
  const suffix = zoneSuffix(zone, new Date(shift.start_at))
  if (wallDateKey(start) === wallDateKey(end)) {
    return `${wallDayText(start)}, ${wallTimeText(start)}–${wallTimeText(end)}${suffix}`
  }
  return `${wallDayText(start)}, ${wallTimeText(start)} – ${wallDayText(end)}, ${wallTimeText(end)}${suffix}`
}

/** Names of the assigned staff in the given order; ids without a known name are left out. */
export function assignedNames(staffIds: readonly string[], staffNames: ReadonlyMap<string, string>): string[] {
  return staffIds.flatMap((id) => {
    const name = staffNames.get(id)
    return name === undefined || name === '' ? [] : [name]
  })
}

/** Staff ids of one shift from the range rows, in their order. */
export function staffIdsOf(shiftId: string, assignments: readonly RangeAssignment[]): string[] {
  return assignments.filter((row) => row.shift_id === shiftId).map((row) => row.staff_id)
}

export const UNASSIGNED_TEXT = 'Unassigned'
