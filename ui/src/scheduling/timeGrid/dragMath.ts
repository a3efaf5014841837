import type { WallClock } from '../../frame/timeZones'
import { clamp, PX_PER_MINUTE } from './layout'
import { dateMidnightMinutes, MINUTES_PER_DAY, wallDate, wallFromMinutes, wallMinutes } from './wallTime'

// The arithmetic of dragging a block: where the pointer is, and the start and
// end it proposes. All values are wall-clock times in the shift's own zone, so
// a shift moved onto a daylight-saving day keeps the times on its face; the
// real length then follows the zone's clock when the times become instants.

export type DragMode = 'move' | 'resize-start' | 'resize-end'

export const SNAP_MINUTES = 15
/** The shortest shift a drag can produce. */
export const MIN_SHIFT_MINUTES = 15
/** Straight-line distance a press must travel before it counts as a drag. */
export const DRAG_THRESHOLD_PX = 4
/** Latest start a move can give: 23:45. */
const LAST_START_MINUTE = MINUTES_PER_DAY - SNAP_MINUTES

/** Nearest multiple of 15 minutes. */
export function snap15(minute: number): number {
  return Math.round(minute / SNAP_MINUTES) * SNAP_MINUTES + 0
}

export function passedDragThreshold(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) >= DRAG_THRESHOLD_PX
}

export interface ColumnsBox {
  left: number
  top: number
  width: number
}

/**
 * The day column under the pointer (clamped to the shown days) and the minute
 * of day at its height (0–1440). `box` is the client rectangle of the day
 * columns, which already accounts for scrolling.
 */
export function pointerSlot(
  clientX: number,
  clientY: number,
  box: ColumnsBox,
  dayCount: number,
): { dayIndex: number; minute: number } {
  const columnWidth = box.width / Math.max(dayCount, 1)
  const dayIndex = clamp(Math.floor((clientX - box.left) / columnWidth), 0, Math.max(dayCount - 1, 0))
  const minute = clamp((clientY - box.top) / PX_PER_MINUTE, 0, MINUTES_PER_DAY)
  return { dayIndex, minute }
}

export interface WallSpan {
  start: WallClock
  end: WallClock
}

/**
 * The times a drag proposes. `current` is the shift's saved span, `date` the
 * day under the pointer (used by `move` only: resizing never changes the day),
 * `minute` the pointer's minute of day, `grabOffset` the pointer minute minus
 * the block's start minute at the press.
 */
export function proposeSpan(
  mode: DragMode,
  current: WallSpan,
  date: string,
  minute: number,
  grabOffset: number,
): WallSpan {
  const start = wallMinutes(current.start)
  const end = wallMinutes(current.end)
  const startDay = dateMidnightMinutes(wallDate(current.start))
  switch (mode) {
    case 'move': {
      const newStart = dateMidnightMinutes(date) + clamp(snap15(minute - grabOffset), 0, LAST_START_MINUTE)
      const length = Math.max(end - start, MIN_SHIFT_MINUTES)
      return { start: wallFromMinutes(newStart), end: wallFromMinutes(newStart + length) }
    }
    case 'resize-end': {
      const startOfDay = start - startDay
      const newEnd = clamp(snap15(minute), startOfDay + MIN_SHIFT_MINUTES, MINUTES_PER_DAY)
      return { start: current.start, end: wallFromMinutes(startDay + newEnd) }
    }
    case 'resize-start': {
      // Counted from the start day's midnight: past 1440 for an overnight shift.
      const endOfDay = end - startDay
      const newStart = clamp(snap15(minute), 0, endOfDay - MIN_SHIFT_MINUTES)
      return { start: wallFromMinutes(startDay + newStart), end: current.end }
    }
  }
}

/** Same start and end to the minute: such a proposal is dropped without asking. */
export function sameSpan(a: WallSpan, b: WallSpan): boolean {
  return wallMinutes(a.start) === wallMinutes(b.start) && wallMinutes(a.end) === wallMinutes(b.end)
}
