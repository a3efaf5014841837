import { addDays, format } from 'date-fns'

// The list's date range: From and To are calendar dates on this device; the
// query covers device-local 00:00:00 of From to 23:59:59 of To.

export interface DateRange {
  /** "yyyy-MM-dd" */
  from: string
  /** "yyyy-MM-dd" */
  to: string
}

/** Today and 90 days on: what the list opens with. */
export function defaultRange(today: Date): DateRange {
  return { from: format(today, 'yyyy-MM-dd'), to: format(addDays(today, 90), 'yyyy-MM-dd') }
}

function localDate(date: string, hour: number, minute: number, second: number): Date {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  return new Date(year, month - 1, day, hour, minute, second)
}

/** The instants to query; null while either date is empty or not a date (a half-typed input). */
export function rangeInstants(range: DateRange): { from: string; to: string } | null {
  const from = localDate(range.from, 0, 0, 0)
  const to = localDate(range.to, 23, 59, 59)
  if (Number.isNaN(from.getTime()) || Number.isNaN(to.getTime())) return null
  return { from: from.toISOString(), to: to.toISOString() }
}
