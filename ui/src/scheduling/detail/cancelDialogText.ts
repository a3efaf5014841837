import { toZonedWallClock, zoneSuffix } from '../../frame/timeZones'
import { formatTime, formatWeekdayMonthDay } from '../timeGrid/wallTime'
import type { DeleteMode, SeriesScope, Shift } from '../types'

// Texts of the cancel and delete dialog, by mode and by whether the shift
// belongs to a series.

export function dialogTitle(mode: DeleteMode): string {
  return mode === 'cancel' ? 'Cancel shift' : 'Delete shift'
}

/** The confirm button carries the title's words. */
export const confirmLabel = dialogTitle

/** "EEE, MMM d 'at' h:mm a – h:mm a" and the zone suffix, in the shift's zone. */
export function shiftLine(shift: Shift, zone: string): string {
  const start = toZonedWallClock(shift.start_at, zone)
  const end = toZonedWallClock(shift.end_at, zone)
  return `${formatWeekdayMonthDay(start)} at ${formatTime(start)} – ${formatTime(end)}${zoneSuffix(zone, Date.parse(shift.start_at))}`
}

/** Delete mode only. */
export function deleteNote(isSeries: boolean): string {
  return (
    'Deleting removes the shift from the schedule permanently. Shifts with business activity — clock events, ' +
    "payroll or billing approval, in progress or completed — can't be deleted" +
    (isSeries ? '; a series can only be deleted from after its last shift with business activity' : '') +
    '.'
  )
}

export interface ScopeChoice {
  value: SeriesScope
  label: string
  description: string
}

export function scopeChoices(mode: DeleteMode): ScopeChoice[] {
  return [
    {
      value: 'this_only',
      label: 'This shift only',
      description: `Only this occurrence is ${mode === 'cancel' ? 'cancelled' : 'deleted'}`,
    },
    {
      value: 'this_and_future',
      label: 'This and following shifts',
      description: 'This occurrence and all future ones in the series',
    },
    { value: 'all_in_series', label: 'All shifts in series', description: 'Every future occurrence in the series' },
  ]
}

export const REASON_PLACEHOLDER = 'E.g. Client unavailable, staff called in sick…'

/** An empty reason travels as null, and deleting never carries one. */
export function reasonToSend(mode: DeleteMode, text: string): string | null {
  return mode === 'delete' || text.trim() === '' ? null : text
}
