import { format, isValid, parse } from 'date-fns'
import type { RecurrenceChoice, WeekdayCode } from './types'

// The RRULE subset (RFC 5545) the client writes and reads: the rule part only,
// with no "RRULE:" prefix and no start date. UNTIL is written as 23:59:59 UTC
// of the chosen end date.

export const WEEKDAY_CODES: readonly WeekdayCode[] = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU']

const DAY_NAMES: Record<WeekdayCode, string> = {
  MO: 'Mon',
  TU: 'Tue',
  WE: 'Wed',
  TH: 'Thu',
  FR: 'Fri',
  SA: 'Sat',
  SU: 'Sun',
}

export const DEFAULT_RECURRENCE: RecurrenceChoice = {
  freq: 'none',
  weekDays: [],
  endType: 'never',
  endDate: '',
  endCount: 10,
}

function isWeekdayCode(code: string): code is WeekdayCode {
  return Object.hasOwn(DAY_NAMES, code)
}

/** Rule text, or null for `none` (a single shift is created instead). */
export function buildRecurrenceRule(choice: RecurrenceChoice): string | null {
  let rule: string
  switch (choice.freq) {
    case 'none':
      return null
    case 'daily':
      rule = 'FREQ=DAILY'
      break
    case 'weekly':
      rule = `FREQ=WEEKLY;BYDAY=${choice.weekDays.join(',')}`
      break
    case 'biweekly':
      rule = `FREQ=WEEKLY;INTERVAL=2;BYDAY=${choice.weekDays.join(',')}`
      break
    case 'monthly':
      rule = 'FREQ=MONTHLY'
      break
  }
  if (choice.endType === 'on_date' && choice.endDate !== '') {
    rule += `;UNTIL=${choice.endDate.replaceAll('-', '')}T235959Z`
  } else if (choice.endType === 'after') {
    rule += `;COUNT=${choice.endCount}`
  }
  return rule
}

/** KEY=value parts split on ";"; INTERVAL defaults to "1". */
export function ruleParts(rule: string): Map<string, string> {
  const parts = new Map<string, string>([['INTERVAL', '1']])
  for (const part of rule.split(';')) {
    if (part === '') continue
    const equals = part.indexOf('=')
    if (equals < 0) parts.set(part, '')
    else parts.set(part.slice(0, equals), part.slice(equals + 1))
  }
  return parts
}

/** "yyyyMMdd…" → "yyyy-MM-dd" from the first eight characters. */
function untilDate(until: string): string {
  return `${until.slice(0, 4)}-${until.slice(4, 6)}-${until.slice(6, 8)}`
}

/**
 * Fills a choice from rule text, starting from `current`: what the rule does
 * not state (an unknown FREQ, no BYDAY, neither UNTIL nor COUNT) stays as it was.
 */
export function parseRecurrenceRule(rule: string, current: RecurrenceChoice = DEFAULT_RECURRENCE): RecurrenceChoice {
  const parts = ruleParts(rule)
  const next: RecurrenceChoice = { ...current, weekDays: [...current.weekDays] }

  switch (parts.get('FREQ')) {
    case 'DAILY':
      next.freq = 'daily'
      break
    case 'WEEKLY':
      next.freq = parts.get('INTERVAL') === '2' ? 'biweekly' : 'weekly'
      break
    case 'MONTHLY':
      next.freq = 'monthly'
      break
  }

  const byDay = parts.get('BYDAY')
  if (byDay !== undefined) next.weekDays = byDay.split(',').filter(isWeekdayCode)

  const until = parts.get('UNTIL')
  const count = parts.get('COUNT')
  if (until !== undefined) {
    next.endType = 'on_date'
    next.endDate = untilDate(until)
  } else if (count !== undefined) {
    const value = count.trim() === '' ? NaN : Number(count)
    next.endType = 'after'
    next.endCount = Number.isInteger(value) && value > 0 ? value : 10
  }
  return next
}

/** Editor preview, e.g. "Every week on Mon, Wed · 8 occurrences"; empty for `none`. */
export function describeRecurrence(choice: RecurrenceChoice): string {
  let text: string
  switch (choice.freq) {
    case 'none':
      return ''
    case 'daily':
      text = 'Every day'
      break
    case 'monthly':
      text = 'Every month'
      break
    case 'weekly':
    case 'biweekly': {
      text = choice.freq === 'weekly' ? 'Every week' : 'Every 2 weeks'
      const days = WEEKDAY_CODES.filter((code) => choice.weekDays.includes(code))
      if (days.length > 0) text += ` on ${days.map((code) => DAY_NAMES[code]).join(', ')}`
      break
    }
  }
  if (choice.endType === 'on_date' && choice.endDate !== '') {
    text += ` · until ${displayDate(choice.endDate)}`
  } else if (choice.endType === 'after') {
    text += ` · ${choice.endCount} occurrence${choice.endCount === 1 ? '' : 's'}`
  }
  return text
}

/** "d MMM yyyy"; a text that is not a calendar date is shown as written. */
function displayDate(date: string): string {
  const parsed = parse(date, 'yyyy-MM-dd', new Date(2000, 0, 1))
  return isValid(parsed) ? format(parsed, 'd MMM yyyy') : date
}

/** One-line summary of rule text, e.g. "Weekly on Mon, Wed, 10×". */
export function describeRuleBrief(rule: string): string {
  const parts = ruleParts(rule)
  let text: string
  switch (parts.get('FREQ')) {
    case 'DAILY':
      text = 'Daily'
      break
    case 'WEEKLY':
      text = parts.get('INTERVAL') === '2' ? 'Every 2 weeks' : 'Weekly'
      break
    case 'MONTHLY':
      text = 'Monthly'
      break
    default:
      text = 'Repeats'
  }
  const byDay = parts.get('BYDAY')
  if (byDay !== undefined) {
    text += ` on ${byDay
      .split(',')
      .map((code) => (isWeekdayCode(code) ? DAY_NAMES[code] : code))
      .join(', ')}`
  }
  const count = parts.get('COUNT')
  if (count !== undefined) text += `, ${count}×`
  const until = parts.get('UNTIL')
  if (until !== undefined) text += `, until ${untilDate(until)}`
  return text
}
