import { wallClockParts } from '../frame/timeZones/wallClock'
import { zoneSuffix } from '../frame/timeZones/zoneNames'

// Dates and times as the staff app shows them. Instants are shown in the
// shift's own zone; calendar dates ("yyyy-MM-dd") are never shifted by zones.

const pad = (n: number) => String(n).padStart(2, '0')

/** The calendar date a clock in `zone` shows at `instant`, "yyyy-MM-dd". */
export function dateInZone(instant: Date | number | string, zone: string): string {
  const p = wallClockParts(new Date(instant), zone)
  return `${p.year}-${pad(p.month)}-${pad(p.day)}`
}

/** "yyyy-MM-dd" plus `days` (may be negative). */
export function addDays(date: string, days: number): string {
  const [y = 0, m = 1, d = 1] = date.split('-').map(Number)
  const t = new Date(Date.UTC(y, m - 1, d + days))
  return `${t.getUTCFullYear()}-${pad(t.getUTCMonth() + 1)}-${pad(t.getUTCDate())}`
}

/** True for a real calendar date written "yyyy-MM-dd". */
export function isCalendarDate(text: string): boolean {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(text)) return false
  return addDays(text, 0) === text
}

const dayFormat = new Intl.DateTimeFormat('en-GB', { timeZone: 'UTC', weekday: 'short', day: 'numeric', month: 'short' })

/** "Wed 16 Dec" for "2026-12-16". */
export function dayLabel(date: string): string {
  const [y = 0, m = 1, d = 1] = date.split('-').map(Number)
  const parts = dayFormat.formatToParts(new Date(Date.UTC(y, m - 1, d)))
  const part = (type: string) => parts.find((p) => p.type === type)?.value ?? ''
  return `${part('weekday')} ${part('day')} ${part('month')}`
}

/** "Wed 16 Dec", or "Wed 16 Dec – Fri 18 Dec" for a range. */
export function dateRangeLabel(start: string, end: string): string {
  return start === end ? dayLabel(start) : `${dayLabel(start)} – ${dayLabel(end)}`
}

const timeFormats = new Map<string, Intl.DateTimeFormat>()

/** "9:05 AM" in `zone`. */
export function timeInZone(instant: string | Date, zone: string): string {
  let format = timeFormats.get(zone)
  if (format === undefined) {
    format = new Intl.DateTimeFormat('en-US', { timeZone: zone, hour: 'numeric', minute: '2-digit' })
    timeFormats.set(zone, format)
  }
  return format.format(new Date(instant))
}

/** "9:00 AM – 5:00 PM", plus the zone's short name when the phone is on another clock. */
export function timeRange(start: string, end: string, zone: string): string {
  return `${timeInZone(start, zone)} – ${timeInZone(end, zone)}${zoneSuffix(zone, new Date(start))}`
}

/** "Wed 16 Dec, 9:00 AM – 5:00 PM" in the shift's zone. */
export function shiftWhen(start: string, end: string, zone: string): string {
  return `${dayLabel(dateInZone(start, zone))}, ${timeRange(start, end, zone)}`
}

/** Age in short words: "just now", "5 min ago", "3 h ago", "2 days ago", then the date. */
export function ageText(instant: string, now: Date): string {
  const minutes = Math.floor((now.getTime() - new Date(instant).getTime()) / 60_000)
  if (minutes < 1) return 'just now'
  if (minutes < 60) return `${minutes} min ago`
  const hours = Math.floor(minutes / 60)
  if (hours < 24) return `${hours} h ago`
  const days = Math.floor(hours / 24)
  if (days < 7) return days === 1 ? '1 day ago' : `${days} days ago`
  return dayLabel(dateInZone(instant, 'UTC'))
}
