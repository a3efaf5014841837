import { addDays, format, parseISO } from 'date-fns'

// The seven-day window of the staff and client detail pages. It starts at
// 00:00 of a device-local calendar date (today when the page opens), not at
// the start of a week, and moves by whole weeks. Dates are "yyyy-MM-dd" on the
// device's calendar; the request range is the two device-local midnights as
// UTC instants, so a daylight-saving change inside the window is honoured.

export const WINDOW_DAYS = 7

/** Today's date on the device at `now`. */
export function windowStartFor(now: Date): string {
  return format(now, 'yyyy-MM-dd')
}

/** The window moved by `weeks` whole weeks (negative goes back). */
export function moveWindow(start: string, weeks: number): string {
  return format(addDays(parseISO(start), weeks * WINDOW_DAYS), 'yyyy-MM-dd')
}

/** The seven dates shown, one grid column each. */
export function windowDays(start: string): string[] {
  const first = parseISO(start)
  return Array.from({ length: WINDOW_DAYS }, (_, index) => format(addDays(first, index), 'yyyy-MM-dd'))
}

/** `from` = 00:00 of the start date, `to` = 00:00 seven days later, both on the device, as ISO UTC instants. */
export function windowRange(start: string): { from: string; to: string } {
  const first = parseISO(start)
  return { from: first.toISOString(), to: addDays(first, WINDOW_DAYS).toISOString() }
}

/** "Mar 4 – Mar 10, 2026": the start and the sixth day after it. */
export function windowLabel(start: string): string {
  const first = parseISO(start)
  return `${format(first, 'MMM d')} – ${format(addDays(first, WINDOW_DAYS - 1), 'MMM d, yyyy')}`
}
