import type { AvailabilityWindow } from './api'

// The availability dialog's week: one row per day, Monday first (index =
// day_of_week), at most one window per day, times as "HH:mm".

export const DAY_NAMES = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'] as const

export interface DayRow {
  enabled: boolean
  start: string
  end: string
}

/** Before the service answers, and when nothing was ever set: Monday to Friday, 09:00–17:00. */
export function defaultWeek(): DayRow[] {
  return DAY_NAMES.map((_, day) => ({ enabled: day < 5, start: '09:00', end: '17:00' }))
}

/**
 * The stored windows as rows. An empty list keeps the default week (no
 * availability set); otherwise exactly the days with a window are checked,
 * each with the first window listed for it.
 */
export function weekFromWindows(windows: readonly AvailabilityWindow[]): DayRow[] {
  const week = defaultWeek()
  if (windows.length === 0) return week
  const seen = new Set<number>()
  for (const row of week) row.enabled = false
  for (const w of windows) {
    const row = week[w.day_of_week]
    if (row === undefined || seen.has(w.day_of_week)) continue
    seen.add(w.day_of_week)
    week[w.day_of_week] = { enabled: true, start: w.start_time.slice(0, 5), end: w.end_time.slice(0, 5) }
  }
  return week
}

/** The whole week for saving: one window per checked day, seconds ":00". No end-after-start check. */
export function windowsFromWeek(week: readonly DayRow[]): AvailabilityWindow[] {
  const out: AvailabilityWindow[] = []
  week.forEach((row, day) => {
    if (row.enabled) out.push({ day_of_week: day, start_time: `${row.start}:00`, end_time: `${row.end}:00` })
  })
  return out
}
