import { format } from 'date-fns'
import type { RosterRow, StaffHoursRow } from '../reporting/api'
import { formatInZone } from '../reporting/zonedText'
import type { Bucket } from './dashboardRange'

// The arithmetic and texts behind the widgets.

const MINUS = '\u2212'
const wholeDollars = new Intl.NumberFormat('en-US', {
  style: 'currency',
  currency: 'USD',
  minimumFractionDigits: 0,
  maximumFractionDigits: 0,
})
const compactDollars = new Intl.NumberFormat('en-US', {
  style: 'currency',
  currency: 'USD',
  notation: 'compact',
  minimumFractionDigits: 0,
  maximumFractionDigits: 1,
})

/**
 * The total of amounts that are whole cents each, added as cents: summing the
 * dollar numbers themselves can land just under a half dollar ($3.4999…) and
 * round the wrong way.
 */
export function sumDollars(values: readonly number[]): number {
  return values.reduce((cents, value) => cents + Math.round(value * 100), 0) / 100
}

/** "$12,345"; "−$100" below zero. */
export function formatMoney(dollars: number): string {
  const text = wholeDollars.format(Math.abs(dollars))
  return dollars < 0 && text !== '$0' ? MINUS + text : text
}

/** Chart axes: "$12.3K". */
export function formatMoneyCompact(dollars: number): string {
  const text = compactDollars.format(Math.abs(dollars))
  return dollars < 0 && text !== '$0' ? MINUS + text : text
}

/**
 * Percentage change from the first half of the series to the rest: none for
 * fewer than two values or when the first half sums to zero or less. The
 * first half holds half the values rounded down.
 */
export function trendPercent(values: readonly number[]): number | null {
  if (values.length < 2) return null
  const half = Math.floor(values.length / 2)
  const sum = (part: readonly number[]) => part.reduce((total, value) => total + value, 0)
  const first = sum(values.slice(0, half))
  const rest = sum(values.slice(half))
  if (first <= 0) return null
  return ((rest - first) / first) * 100
}

/** "+12.5%" or "−3.0%". */
export function trendText(percent: number): string {
  const text = Math.abs(percent).toFixed(1)
  return percent >= 0 ? `+${text}%` : `${MINUS}${text}%`
}

/** Rounded share of revenue kept as margin; 0 without revenue. */
export function marginPercent(revenue: number, cost: number): number {
  return revenue === 0 ? 0 : Math.round(((revenue - cost) / revenue) * 100)
}

export const marginCaption = (revenue: number, cost: number) => `Margin \u00b7 ${marginPercent(revenue, cost)}% of revenue`

/** Chart label of a bucket's first day: "Mar 5", or "Mar" for monthly buckets. */
export function bucketLabel(date: string, bucket: Bucket): string {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  return format(new Date(year, month - 1, day), bucket === 'month' ? 'MMM' : 'MMM d')
}

const hoursBetween = (row: { start_at: string; end_at: string }) => (Date.parse(row.end_at) - Date.parse(row.start_at)) / 3_600_000
const oneDecimal = (value: number) => Math.round(value * 10) / 10

/** Scheduled hours of the roster, rounded to whole hours. */
export const rosterHours = (rows: readonly RosterRow[]) => Math.round(rows.reduce((sum, row) => sum + hoursBetween(row), 0))

/** Hours summed per start date on the organisation's clock, days in order, one decimal. */
export function hoursPerDay(rows: readonly RosterRow[], zone: string): { date: string; label: string; hours: number }[] {
  const byDay = new Map<string, number>()
  for (const row of rows) {
    const day = formatInZone(row.start_at, zone, 'yyyy-MM-dd')
    byDay.set(day, (byDay.get(day) ?? 0) + hoursBetween(row))
  }
  return [...byDay.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([date, hours]) => ({ date, label: bucketLabel(date, 'day'), hours: oneDecimal(hours) }))
}

/** The eight staff with the most hours, highest first, one decimal. */
export function topStaffHours(rows: readonly StaffHoursRow[]): { name: string; hours: number }[] {
  return [...rows]
    .sort((a, b) => b.total_hours - a.total_hours)
    .slice(0, 8)
    .map((row) => ({ name: row.full_name, hours: oneDecimal(row.total_hours) }))
}

/** Roster rows counted per service type, in order of first appearance. */
export function shiftsPerService(rows: readonly RosterRow[]): { name: string; count: number }[] {
  const counts = new Map<string, number>()
  for (const row of rows) {
    const name = row.service_type_name === null || row.service_type_name === '' ? 'Unspecified' : row.service_type_name
    counts.set(name, (counts.get(name) ?? 0) + 1)
  }
  return [...counts.entries()].map(([name, count]) => ({ name, count }))
}

/** Colours, in order, of series without a colour of their own. */
export const SERIES_PALETTE: readonly string[] = [
  '#7367F0',
  '#28C76F',
  '#FF9F43',
  '#FF4C51',
  '#00BAD1',
  '#0D9394',
  '#EB3D63',
  '#8F85F3',
  '#53D28C',
  '#808390',
]

export const paletteColour = (index: number) => SERIES_PALETTE[index % SERIES_PALETTE.length]!
