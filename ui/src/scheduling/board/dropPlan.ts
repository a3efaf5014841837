import { toZonedWallClock, zonedWallClockToInstant, zoneForLocation } from '../../frame/timeZones'
import type { SeriesScope, Shift, ShiftUpdate } from '../types'
import { OPEN_ROW } from './boardIndex'
import { wallDateKey } from './wallClockText'

// What a drop of a card on the week board means: a move to another day (new
// instants computed in the shift's zone), a change of row (assign the new
// person, unassign the old one), or both, and the service calls that carry it
// out, in order.

/** The drag data type; the payload is JSON of `DragPayload`. */
export const DRAG_TYPE = 'application/json'

export interface DragPayload {
  shiftId: string
  /** Row key the card was dragged from: a staff id or `OPEN_ROW`. */
  fromRow: string
}

export function encodeDragPayload(payload: DragPayload): string {
  return JSON.stringify(payload)
}

/** Null for anything that is not a payload of this board. */
export function parseDragPayload(text: string): DragPayload | null {
  try {
    const value: unknown = JSON.parse(text)
    if (typeof value !== 'object' || value === null) return null
    const { shiftId, fromRow } = value as Record<string, unknown>
    return typeof shiftId === 'string' && typeof fromRow === 'string' ? { shiftId, fromRow } : null
  } catch {
    return null
  }
}

/** Completed and cancelled shifts are shown but never moved. */
export function isLocked(shift: Shift): boolean {
  return shift.status === 'completed' || shift.status === 'cancelled'
}

/** A card can be dragged unless its shift is locked or is the one being saved. */
export function canDrag(shift: Shift, savingShiftId: string | null): boolean {
  return !isLocked(shift) && shift.id !== savingShiftId
}

export interface DropMove {
  /** The current start and end as the shift's zone shows them. */
  oldStart: ReturnType<typeof toZonedWallClock>
  newStartAt: string
  newEndAt: string
}

/** A drop waiting for the planner's confirmation. */
export interface DropProposal {
  shift: Shift
  /** The shift's zone, in which the move was computed. */
  zone: string
  /** Null when the drop stays on the shift's day. */
  move: DropMove | null
  /** Staff member losing the shift: the old row, when the row changed and it was not the open row. */
  fromStaffId: string | null
  /** Staff member gaining the shift: the new row, when the row changed and it is not the open row. */
  toStaffId: string | null
}

export interface DropTarget {
  /** Carried text of the `DRAG_TYPE` item. */
  payloadText: string
  /** Row key of the cell dropped on. */
  row: string
  /** Device-local midnight of the cell's day. */
  day: Date
}

/**
 * Null when the drop does nothing: an unreadable payload, a shift not in the
 * list, a locked shift, a save already running, or the card's own cell.
 */
export function planDrop(
  target: DropTarget,
  shiftsById: ReadonlyMap<string, Shift>,
  saveRunning: boolean,
): DropProposal | null {
  const payload = parseDragPayload(target.payloadText)
  if (payload === null || saveRunning) return null
  const shift = shiftsById.get(payload.shiftId)
  if (shift === undefined || isLocked(shift)) return null

  const zone = zoneForLocation(shift.location_id)
  const oldStart = toZonedWallClock(shift.start_at, zone)
  const dayKey = wallDateKey({ year: target.day.getFullYear(), month: target.day.getMonth() + 1, day: target.day.getDate() })
  const rowChanged = target.row !== payload.fromRow
  const dayChanged = dayKey !== wallDateKey(oldStart)
  if (!rowChanged && !dayChanged) return null

  let move: DropMove | null = null
  if (dayChanged) {
    // Same minute of day on the new date in the shift's zone; the same length
    // in real time, so a move across a daylight-saving change keeps the start
    // on the clock and the duration, not necessarily the end on the clock.
    const lengthMs = Math.round((Date.parse(shift.end_at) - Date.parse(shift.start_at)) / 60_000) * 60_000
    const newStart = zonedWallClockToInstant(
      target.day.getFullYear(),
      target.day.getMonth() + 1,
      target.day.getDate(),
      oldStart.hour,
      oldStart.minute,
      zone,
    )
    move = {
      oldStart,
      newStartAt: newStart.toISOString(),
      newEndAt: new Date(newStart.getTime() + lengthMs).toISOString(),
    }
  }

  return {
    shift,
    zone,
    move,
    fromStaffId: rowChanged && payload.fromRow !== OPEN_ROW ? payload.fromRow : null,
    toStaffId: rowChanged && target.row !== OPEN_ROW ? target.row : null,
  }
}

/** A move of a series occurrence asks for the series scope; everything else asks "Update shift?". */
export function asksSeriesScope(proposal: DropProposal): boolean {
  return proposal.move !== null && proposal.shift.series_id !== null
}

export type DropCall =
  | { kind: 'update'; shiftId: string; body: ShiftUpdate }
  | { kind: 'assign'; shiftId: string; staffId: string }
  | { kind: 'unassign'; shiftId: string; staffId: string }

/**
 * The calls, in the order they must run: the move, then the new person, then
 * removing the old one. `scope` is the chooser's answer, or `this_only` after
 * the plain confirmation; assignment calls carry no scope. The update leaves
 * segments alone (no `segments` key).
 */
export function dropCalls(proposal: DropProposal, scope: SeriesScope): DropCall[] {
  const { shift, move, fromStaffId, toStaffId } = proposal
  const calls: DropCall[] = []
  if (move !== null) {
    const body: ShiftUpdate = { start_at: move.newStartAt, end_at: move.newEndAt, break_minutes: shift.break_minutes, scope }
    if (shift.client_id !== null) body.client_id = shift.client_id
    if (shift.service_type_id !== null) body.service_type_id = shift.service_type_id
    if (shift.location_id !== null) body.location_id = shift.location_id
    if (shift.notes !== null) body.notes = shift.notes
    calls.push({ kind: 'update', shiftId: shift.id, body })
  }
  if (toStaffId !== null) calls.push({ kind: 'assign', shiftId: shift.id, staffId: toStaffId })
  if (fromStaffId !== null && fromStaffId !== toStaffId) {
    calls.push({ kind: 'unassign', shiftId: shift.id, staffId: fromStaffId })
  }
  return calls
}
