import { addDays, endOfMonth, format, startOfMonth, startOfWeek } from 'date-fns'

// A From/To pair of calendar dates picked on this device, and the instants a
// range request sends for it: 00:00:00 of From and 23:59:59 of To on the
// device's own clock, as ISO-8601 UTC texts with milliseconds. From after To
// is sent as it stands; the service answers that case.

export interface DateRange {
  /** "yyyy-MM-dd" */
  from: string
  /** "yyyy-MM-dd" */
  to: string
}

export interface RangeInstants {
  from: string
  to: string
}

function deviceInstant(date: string, hour: number, minute: number, second: number): Date {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  return new Date(year, month - 1, day, hour, minute, second)
}

/** Null while either date is empty or not a date (a half-typed field). */
export function reportRange(range: DateRange): RangeInstants | null {
  const from = deviceInstant(range.from, 0, 0, 0)
  const to = deviceInstant(range.to, 23, 59, 59)
  if (Number.isNaN(from.getTime()) || Number.isNaN(to.getTime())) return null
  return { from: from.toISOString(), to: to.toISOString() }
}

const dateText = (date: Date) => format(date, 'yyyy-MM-dd')

/** Monday to Sunday of the week holding `today`. */
export function thisWeek(today: Date): DateRange {
  const monday = startOfWeek(today, { weekStartsOn: 1 })
  return { from: dateText(monday), to: dateText(addDays(monday, 6)) }
}

/** First to last day of the month holding `today`. */
export function thisMonth(today: Date): DateRange {
  return { from: dateText(startOfMonth(today)), to: dateText(endOfMonth(today)) }
}

/** From 90 days before `today` to `today`. */
export function lastNinetyDays(today: Date): DateRange {
  return { from: dateText(addDays(today, -90)), to: dateText(today) }
}
