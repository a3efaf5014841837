import { toZonedWallClock, zoneForLocation, zoneSuffix } from '../../frame/timeZones'
import type { Shift } from '../types'
import { wallTimeText } from './wallClockText'

// Texts of one card on the week board, in the shift's zone.

/** "9:00am–5:00pm", the zone suffix, then " ↻" for a series shift; the split mark is separate (it has a title). */
export function cardTimeText(shift: Shift): string {
  const zone = zoneForLocation(shift.location_id)
  const start = toZonedWallClock(shift.start_at, zone)
  const end = toZonedWallClock(shift.end_at, zone)
  const series = shift.series_id === null ? '' : ' ↻'
  return `${wallTimeText(start)}–${wallTimeText(end)}${zoneSuffix(zone, Date.parse(shift.start_at))}${series}`
}

export const SPLIT_TITLE = 'Split into service segments'

/** The status line of a card, or null for states without one. */
export function cardStatusText(status: string): string | null {
  switch (status) {
    case 'in_progress':
      return '● In progress'
    case 'completed':
      return '✓ Completed'
    case 'missed':
      return '⚠ Missed'
    default:
      return null
  }
}
