import { wallDateTimeToIso } from '../../frame/timeZones'
import { nextCalendarDay } from '../overnight'
import type { SeriesSegmentSpec, ShiftSegmentSpec } from '../types'
import { halfwaySplitTime, minutesOfDay, segmentBoundaries, spanMinutes } from './timeOfDay'

// A split shift as the editor holds it: rows in time order, the first starting
// at the shift start and each later one where the previous ended. The last
// row always ends at the shift end, whatever its own end time says.

export interface SegmentRow {
  /** Empty while not chosen. */
  serviceTypeId: string
  /** "HH:mm". */
  endTime: string
}

export const MAX_SEGMENTS = 12
export const MIN_SEGMENTS = 2

export const FEWER_THAN_TWO = 'Add at least two segments (or turn splitting off)'
export const MISSING_SERVICE = 'Choose a service type for every segment'
export const GAPS_OR_OVERLAPS = 'Segment times must split the shift with no gaps or overlaps'

/** Boundaries of the rows of a shift from `start` to `end`. */
export function rowBoundaries(start: string, end: string, rows: readonly SegmentRow[]): string[] {
  return segmentBoundaries(
    start,
    end,
    rows.map((row) => row.endTime),
  )
}

/** The first rule the rows break, else null. */
export function validateSegments(start: string, end: string, rows: readonly SegmentRow[]): string | null {
  if (rows.length < MIN_SEGMENTS) return FEWER_THAN_TWO
  if (rows.some((row) => row.serviceTypeId === '')) return MISSING_SERVICE
  const boundaries = rowBoundaries(start, end, rows)
  let total = 0
  for (let i = 1; i < boundaries.length; i++) total += spanMinutes(boundaries[i - 1]!, boundaries[i]!)
  // Any boundary outside the shift, or one equal to its neighbour (a whole
  // day), makes the pieces add up to more than the shift.
  return total === spanMinutes(start, end) ? null : GAPS_OR_OVERLAPS
}

/** The two rows a fresh split starts with: halfway, then the shift end; no service chosen. */
export function defaultSplitRows(start: string, end: string): SegmentRow[] {
  return [
    { serviceTypeId: '', endTime: halfwaySplitTime(start, end) },
    { serviceTypeId: '', endTime: end },
  ]
}

/** Inserts a row before the last one that cuts the last row's span in half; unchanged at the maximum. */
export function addSegmentRow(start: string, end: string, rows: readonly SegmentRow[]): SegmentRow[] {
  if (rows.length >= MAX_SEGMENTS || rows.length === 0) return [...rows]
  const boundaries = rowBoundaries(start, end, rows)
  const lastStart = boundaries[boundaries.length - 2]!
  const added: SegmentRow = { serviceTypeId: '', endTime: halfwaySplitTime(lastStart, end) }
  return [...rows.slice(0, -1), added, rows[rows.length - 1]!]
}

/** Drops a row so that the next one starts where it started; refused at two rows or fewer. */
export function removeSegmentRow(rows: readonly SegmentRow[], index: number): SegmentRow[] {
  if (rows.length <= MIN_SEGMENTS) return [...rows]
  return rows.filter((_, i) => i !== index)
}

/**
 * Segments of a single shift as instants. Boundaries are walked in order; a
 * boundary at or before the previous one's time of day moves to the next
 * calendar day. Each is converted on its own date in `zone`, so a
 * daylight-saving change inside the shift is honoured.
 */
export function segmentInstants(
  date: string,
  start: string,
  end: string,
  rows: readonly SegmentRow[],
  zone: string,
): ShiftSegmentSpec[] {
  const boundaries = rowBoundaries(start, end, rows)
  let day = date
  const instants = boundaries.map((time, i) => {
    if (i > 0 && minutesOfDay(time) <= minutesOfDay(boundaries[i - 1]!)) day = nextCalendarDay(day)
    return wallDateTimeToIso(day, time, zone)
  })
  return rows.map((row, i) => ({ service_type_id: row.serviceTypeId, start_at: instants[i]!, end_at: instants[i + 1]! }))
}

/** Segments of a series as "HH:mm:ss" wall times. */
export function seriesSegmentTimes(start: string, end: string, rows: readonly SegmentRow[]): SeriesSegmentSpec[] {
  const boundaries = rowBoundaries(start, end, rows)
  return rows.map((row, i) => ({
    service_type_id: row.serviceTypeId,
    start_time: `${boundaries[i]}:00`,
    end_time: `${boundaries[i + 1]}:00`,
  }))
}

/** Rows for switching splitting on: the kept rows, else the two default rows. */
export function rowsForSplit(start: string, end: string, rows: readonly SegmentRow[]): SegmentRow[] {
  return rows.length === 0 ? defaultSplitRows(start, end) : [...rows]
}
