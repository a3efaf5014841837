import type { Shift } from '../scheduling/types'
import type { AvailabilityWindow } from './api'

// Texts of the staff detail page: the line under each shift's times on the
// grid, and the weekday letters of the availability summary.

/**
 * The shift's client name and service type name, those known, joined by " · ";
 * null when neither is known (no id, or a name list that failed to load).
 */
export function staffShiftSubtitle(
  shift: Shift,
  clientNames: ReadonlyMap<string, string>,
  serviceTypeNames: ReadonlyMap<string, string>,
): string | null {
  const parts = [
    shift.client_id === null ? undefined : clientNames.get(shift.client_id),
    shift.service_type_id === null ? undefined : serviceTypeNames.get(shift.service_type_id),
  ].filter((name): name is string => name !== undefined && name !== '')
  return parts.length === 0 ? null : parts.join(' · ')
}

export interface AvailabilityLetter {
  /** "Sun" … "Sat", for screen readers and the tooltip. */
  day: string
  letter: string
  available: boolean
}

const WEEKDAYS_FROM_SUNDAY = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat']

/**
 * Seven letters, Sunday first, each marked when the person has a window that
 * weekday; null ("Not set") when there are no windows at all. Windows count
 * days from Monday (0) to Sunday (6), so Sunday's letter reads day 6.
 */
export function availabilityLetters(windows: readonly AvailabilityWindow[]): AvailabilityLetter[] | null {
  if (windows.length === 0) return null
  const days = new Set(windows.map((w) => w.day_of_week))
  return WEEKDAYS_FROM_SUNDAY.map((day, sundayIndex) => ({
    day,
    letter: day.charAt(0),
    available: days.has((sundayIndex + 6) % 7),
  }))
}
