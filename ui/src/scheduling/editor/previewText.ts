import { format, isValid, parse } from 'date-fns'
import { durationText, endsNextDay, spanMinutes, twelveHourText } from './timeOfDay'

// Texts of the live preview beside the "New shift" form and of the form's
// explanatory lines.

export interface DateTile {
  weekday: string
  day: string
  month: string
}

/** "EEE", "d", "MMM" of a "yyyy-MM-dd" date; "—", "–" and nothing without one. */
export function dateTile(date: string): DateTile {
  const parsed = parse(date, 'yyyy-MM-dd', new Date(2000, 0, 1))
  if (date === '' || !isValid(parsed)) return { weekday: '—', day: '–', month: '' }
  return { weekday: format(parsed, 'EEE'), day: format(parsed, 'd'), month: format(parsed, 'MMM') }
}

/** "9:00 AM – 5:00 PM", plus whether to mark "+1 day". */
export function previewTimes(start: string, end: string): { text: string; nextDay: boolean } {
  return { text: `${twelveHourText(start)} – ${twelveHourText(end)}`, nextDay: endsNextDay(start, end) }
}

/** "8 hours", or "8 hours (7h 30m paid)" when a break above 0 is entered. */
export function previewDuration(start: string, end: string, breakMinutes: number | null): string {
  const span = spanMinutes(start, end)
  const text = durationText(span)
  return breakMinutes !== null && breakMinutes > 0 ? `${text} (${durationText(span - breakMinutes)} paid)` : text
}

export function previewChips(publish: boolean, repeating: boolean, openForPickup: boolean): string[] {
  const chips = [publish ? 'Published' : 'Draft']
  if (repeating) chips.push('Recurring')
  if (openForPickup && !repeating) chips.push('Open for pickup')
  return chips
}

export function segmentsHeading(count: number): string {
  return `${count} service segments`
}

/** "1 skill", "3 skills"; empty when the type needs none. */
export function skillCountHint(count: number): string {
  if (count === 0) return ''
  return `${count} ${count === 1 ? 'skill' : 'skills'}`
}

/** The zone note under the times; underscores of the zone name become blanks. */
export function zoneNote(zone: string): string {
  return `Times are in ${zone.replaceAll('_', ' ')}.`
}

export function visibilityText(publish: boolean, series: boolean): string {
  if (publish) return `${series ? 'Every occurrence' : 'This shift'} is visible to staff immediately.`
  return `Saved as a draft — staff won't see ${series ? 'them' : 'it'} until published.`
}

export function pickupText(publish: boolean): string {
  return `Eligible staff can claim this shift from the mobile app${publish ? " as soon as it's saved." : ' once it\'s published.'}`
}
