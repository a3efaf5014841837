import { format } from 'date-fns'
import { toZonedWallClock, zoneForLocation } from '../../frame/timeZones'
import type { RangeAssignment, Shift } from '../types'
import { wallDateKey } from './wallClockText'

// The week board's rows and cells, built in one pass over the loaded shifts and
// one over the assignments, so a board of thousands of staff costs no scan per
// row. A shift sits in the day column whose device-local date equals the date
// of its start as seen in its own zone (its location's, else the
// organisation's); shifts outside the shown days are not placed.

/** Row key of the "Open shifts" row; every other row is keyed by a staff id. */
export const OPEN_ROW = 'open'

/** The staff fields the board reads. */
export interface BoardStaff {
  id: string
  full_name: string
  employment_type: string | null
  active: boolean
}

export interface StaffRow {
  /** The staff id. */
  key: string
  name: string
  /** Lower-case name, for the filter box. */
  searchName: string
  inactive: boolean
  employmentType: string | null
  /** Cards of this person over the shown days. */
  cardCount: number
}

export interface BoardIndex {
  /** Active staff plus anyone with a card in the window, by name (locale-aware). */
  staffRows: StaffRow[]
  /** Cards of the "Open shifts" row over the shown days. */
  openCount: number
  /** Shifts of one row and day, in order of their start instants; empty when none. */
  cell: (rowKey: string, dayIndex: number) => readonly Shift[]
}

const NO_SHIFTS: readonly Shift[] = []
const collator = new Intl.Collator()

/**
 * `days` are device-local midnights, one per column. A shift assigned to
 * several staff gets one card in each of their rows; an assignment repeated in
 * the list counts once. Assignments of staff missing from `staff` get no row.
 */
export function buildBoardIndex(
  days: readonly Date[],
  shifts: readonly Shift[],
  assignments: readonly RangeAssignment[],
  staff: readonly BoardStaff[],
): BoardIndex {
  const dayIndexByDate = new Map(days.map((day, index) => [format(day, 'yyyy-MM-dd'), index]))

  const staffByShift = new Map<string, string[]>()
  for (const { shift_id, staff_id } of assignments) {
    const list = staffByShift.get(shift_id)
    if (list === undefined) staffByShift.set(shift_id, [staff_id])
    else if (!list.includes(staff_id)) list.push(staff_id)
  }

  const cells = new Map<string, Shift[][]>()
  const place = (rowKey: string, dayIndex: number, shift: Shift) => {
    let row = cells.get(rowKey)
    if (row === undefined) {
      row = days.map(() => [])
      cells.set(rowKey, row)
    }
    row[dayIndex]?.push(shift)
  }

  // Placing in start order leaves every cell sorted.
  for (const shift of byStart(shifts)) {
    const start = toZonedWallClock(shift.start_at, zoneForLocation(shift.location_id))
    const dayIndex = dayIndexByDate.get(wallDateKey(start))
    if (dayIndex === undefined) continue
    const assigned = staffByShift.get(shift.id)
    if (assigned === undefined) place(OPEN_ROW, dayIndex, shift)
    else for (const staffId of assigned) place(staffId, dayIndex, shift)
  }

  const countOf = (rowKey: string) => cells.get(rowKey)?.reduce((sum, cell) => sum + cell.length, 0) ?? 0
  const staffRows: StaffRow[] = []
  for (const person of staff) {
    const cardCount = countOf(person.id)
    if (!person.active && cardCount === 0) continue
    staffRows.push({
      key: person.id,
      name: person.full_name,
      searchName: person.full_name.toLowerCase(),
      inactive: !person.active,
      employmentType: person.employment_type,
      cardCount,
    })
  }
  staffRows.sort((a, b) => collator.compare(a.name, b.name))

  return {
    staffRows,
    openCount: countOf(OPEN_ROW),
    cell: (rowKey, dayIndex) => cells.get(rowKey)?.[dayIndex] ?? NO_SHIFTS,
  }
}

function byStart(shifts: readonly Shift[]): Shift[] {
  const keyed = shifts.map((shift) => ({ shift, at: Date.parse(shift.start_at) }))
  keyed.sort((a, b) => a.at - b.at)
  return keyed.map((entry) => entry.shift)
}

/**
 * Rows whose name contains `text` (ignoring case); with `hideWithoutShifts`
 * only rows holding cards. The "Open shifts" row is not a staff row and is
 * always shown.
 */
export function filterStaffRows(rows: readonly StaffRow[], text: string, hideWithoutShifts: boolean): StaffRow[] {
  const needle = text.toLowerCase()
  return rows.filter(
    (row) => (!hideWithoutShifts || row.cardCount > 0) && (needle === '' || row.searchName.includes(needle)),
  )
}

export const NO_STAFF_MATCH = 'No staff match this filter.'

/** "{count} unassigned" under the "Open shifts" row header. */
export function openRowCountText(count: number): string {
  return `${count} unassigned`
}
