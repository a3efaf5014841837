import { addDays, format, startOfDay } from 'date-fns'
import type { SeriesJobWatchState } from './board/seriesJobWatch'
import type { RangeSegment, Shift } from './types'

// Pure rules of the schedule page: its views, the shown window, the header
// texts and the range it loads. Every date here is a device-local calendar day
// held as a Date at device-local midnight; date-fns day arithmetic keeps
// midnights across daylight-saving changes.

export type ScheduleView = 'board' | 'day' | 'list'

/** The header's three-way switch, in its order. */
export const SCHEDULE_VIEWS: readonly { value: ScheduleView; label: string }[] = [
  { value: 'board', label: 'Week' },
  { value: 'day', label: 'Day' },
  { value: 'list', label: 'List' },
]

export const DAYS_SHOWN = 7

/** The page reloads its data this often while open. */
export const REFRESH_INTERVAL_MS = 60_000

/** The seven days of the window that starts on `weekStart`, any weekday. */
export function weekDays(weekStart: Date): Date[] {
  return Array.from({ length: DAYS_SHOWN }, (_, index) => addDays(weekStart, index))
}

/** The day the loaded range is built around: the window's first day, or the Day view's day. */
export function referenceDay(view: ScheduleView, weekStart: Date, shownDay: Date): Date {
  return view === 'day' ? startOfDay(shownDay) : startOfDay(weekStart)
}

/**
 * Instants to load: the reference day minus one day to plus eight days, one
 * day wider on each side than the seven shown days, so shifts seen in another
 * zone than the device's still reach their column.
 */
export function loadRange(reference: Date): { from: string; to: string } {
  const day = startOfDay(reference)
  return { from: addDays(day, -1).toISOString(), to: addDays(day, DAYS_SHOWN + 1).toISOString() }
}

/** Previous (-1) or next (+1): seven days in the Week view, one in the Day view. */
export function stepDate(view: ScheduleView, date: Date, direction: -1 | 1): Date {
  return addDays(startOfDay(date), direction * (view === 'day' ? 1 : DAYS_SHOWN))
}

/** "Mar 2 – Mar 8, 2026": the window's first and last day. */
export function weekRangeText(weekStart: Date): string {
  return `${format(weekStart, 'MMM d')} – ${format(addDays(weekStart, DAYS_SHOWN - 1), 'MMM d, yyyy')}`
}

/** "Monday, Mar 2, 2026". */
export function dayHeaderText(day: Date): string {
  return format(day, 'EEEE, MMM d, yyyy')
}

/** The Day view's one column for the time grid, "yyyy-MM-dd". */
export function dayKey(day: Date): string {
  return format(day, 'yyyy-MM-dd')
}

export function segmentedShiftIds(segments: readonly RangeSegment[]): ReadonlySet<string> {
  return new Set(segments.map((segment) => segment.shift_id))
}

/** The open panel's shift after a load: its fresh copy by id, else as it was. */
export function refreshedSelection(selected: Shift | null, shifts: readonly Shift[]): Shift | null {
  if (selected === null) return null
  return shifts.find((shift) => shift.id === selected.id) ?? selected
}

export const SERIES_RUNNING_TEXT = 'Creating recurring shifts…'
export const SERIES_DONE_TEXT = 'Recurring shifts created'
export const SERIES_FAILED_TEXT = "Couldn't create recurring shifts — check notifications"

export type SeriesNotice = { text: string; tone: 'running' | 'ok' | 'failed' } | null

/** While any job is watched the running notice wins over a shown result. */
export function seriesNotice(state: SeriesJobWatchState): SeriesNotice {
  if (state.watching > 0) return { text: SERIES_RUNNING_TEXT, tone: 'running' }
  if (state.lastOk === true) return { text: SERIES_DONE_TEXT, tone: 'ok' }
  if (state.lastOk === false) return { text: SERIES_FAILED_TEXT, tone: 'failed' }
  return null
}
