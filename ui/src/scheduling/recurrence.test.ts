import { describe, expect, it } from 'vitest'
import {
  DEFAULT_RECURRENCE,
  buildRecurrenceRule,
  describeRecurrence,
  describeRuleBrief,
  parseRecurrenceRule,
} from './recurrence'
import type { RecurrenceChoice } from './types'

const choice = (fields: Partial<RecurrenceChoice>): RecurrenceChoice => ({ ...DEFAULT_RECURRENCE, ...fields })

describe('buildRecurrenceRule', () => {
  it.each([
    ['weekly Mon, Wed after 8', choice({ freq: 'weekly', weekDays: ['MO', 'WE'], endType: 'after', endCount: 8 }), 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=8'],
    ['every two weeks on Friday until 30 June 2026', choice({ freq: 'biweekly', weekDays: ['FR'], endType: 'on_date', endDate: '2026-06-30' }), 'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20260630T235959Z'],
    ['weekly with no day chosen', choice({ freq: 'weekly' }), 'FREQ=WEEKLY;BYDAY='],
    ['days in the order switched on', choice({ freq: 'weekly', weekDays: ['FR', 'MO', 'WE'] }), 'FREQ=WEEKLY;BYDAY=FR,MO,WE'],
    ['daily, never ending', choice({ freq: 'daily' }), 'FREQ=DAILY'],
    ['daily after 1', choice({ freq: 'daily', endType: 'after', endCount: 1 }), 'FREQ=DAILY;COUNT=1'],
    ['monthly has no day-of-month part', choice({ freq: 'monthly', weekDays: ['MO'] }), 'FREQ=MONTHLY'],
    ['monthly until', choice({ freq: 'monthly', endType: 'on_date', endDate: '2026-12-31' }), 'FREQ=MONTHLY;UNTIL=20261231T235959Z'],
    ['daily ignores chosen days', choice({ freq: 'daily', weekDays: ['TU'] }), 'FREQ=DAILY'],
    ['on_date without a date appends nothing', choice({ freq: 'daily', endType: 'on_date', endDate: '' }), 'FREQ=DAILY'],
    ['never ignores a stale date and count', choice({ freq: 'daily', endType: 'never', endDate: '2026-06-30', endCount: 3 }), 'FREQ=DAILY'],
  ])('%s', (_case, input, rule) => {
    expect(buildRecurrenceRule(input)).toBe(rule)
  })

  it('writes no rule for a single shift', () => {
    expect(buildRecurrenceRule(choice({ freq: 'none', weekDays: ['MO'], endType: 'after' }))).toBeNull()
  })
})

describe('parseRecurrenceRule', () => {
  it.each([
    ['weekly with days and count', 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=8', choice({ freq: 'weekly', weekDays: ['MO', 'WE'], endType: 'after', endCount: 8 })],
    ['interval 2 is biweekly', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20260630T235959Z', choice({ freq: 'biweekly', weekDays: ['FR'], endType: 'on_date', endDate: '2026-06-30' })],
    ['interval 3 is weekly; unknown codes dropped', 'FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,XX', choice({ freq: 'weekly', weekDays: ['MO'] })],
    ['interval 1 is weekly', 'FREQ=WEEKLY;INTERVAL=1;BYDAY=SU', choice({ freq: 'weekly', weekDays: ['SU'] })],
    ['days kept in the rule order', 'FREQ=WEEKLY;BYDAY=SU,TU,MO', choice({ freq: 'weekly', weekDays: ['SU', 'TU', 'MO'] })],
    ['daily', 'FREQ=DAILY', choice({ freq: 'daily' })],
    ['monthly', 'FREQ=MONTHLY', choice({ freq: 'monthly' })],
    ['until reads back as the date', 'FREQ=DAILY;UNTIL=20261231T235959Z', choice({ freq: 'daily', endType: 'on_date', endDate: '2026-12-31' })],
    ['until as a bare date', 'FREQ=DAILY;UNTIL=20261231', choice({ freq: 'daily', endType: 'on_date', endDate: '2026-12-31' })],
    ['count of 0 is after 10', 'FREQ=DAILY;COUNT=0', choice({ freq: 'daily', endType: 'after', endCount: 10 })],
    ['negative count is after 10', 'FREQ=DAILY;COUNT=-3', choice({ freq: 'daily', endType: 'after', endCount: 10 })],
    ['fractional count is after 10', 'FREQ=DAILY;COUNT=2.5', choice({ freq: 'daily', endType: 'after', endCount: 10 })],
    ['text count is after 10', 'FREQ=DAILY;COUNT=many', choice({ freq: 'daily', endType: 'after', endCount: 10 })],
    ['empty count is after 10', 'FREQ=DAILY;COUNT=', choice({ freq: 'daily', endType: 'after', endCount: 10 })],
    ['until wins over count', 'FREQ=DAILY;COUNT=4;UNTIL=20260701T235959Z', choice({ freq: 'daily', endType: 'on_date', endDate: '2026-07-01' })],
  ])('%s', (_case, rule, expected) => {
    expect(parseRecurrenceRule(rule)).toEqual(expected)
  })

  const current = choice({ freq: 'biweekly', weekDays: ['TH'], endType: 'after', endDate: '2026-05-01', endCount: 6 })

  it.each([
    ['FREQ=YEARLY leaves freq as it was', 'FREQ=YEARLY', current],
    ['no FREQ leaves freq as it was', 'BYDAY=MO', { ...current, weekDays: ['MO'] }],
    ['no BYDAY keeps the days', 'FREQ=DAILY', { ...current, freq: 'daily' }],
    ['empty BYDAY clears the days', 'FREQ=WEEKLY;BYDAY=', { ...current, freq: 'weekly', weekDays: [] }],
    ['count keeps the end date', 'FREQ=DAILY;COUNT=3', { ...current, freq: 'daily', endType: 'after', endCount: 3 }],
    ['until keeps the count', 'FREQ=DAILY;UNTIL=20260630T235959Z', { ...current, freq: 'daily', endType: 'on_date', endDate: '2026-06-30' }],
    ['neither until nor count keeps the end', 'FREQ=MONTHLY', { ...current, freq: 'monthly' }],
  ])('over an existing choice: %s', (_case, rule, expected) => {
    expect(parseRecurrenceRule(rule, current)).toEqual(expected)
  })

  it('does not change the choice it starts from', () => {
    const before = structuredClone(current)
    parseRecurrenceRule('FREQ=WEEKLY;BYDAY=MO;COUNT=2', current)
    expect(current).toEqual(before)
  })
})

describe('build → parse round trip', () => {
  it.each([
    choice({ freq: 'daily' }),
    choice({ freq: 'daily', endType: 'after', endCount: 365 }),
    choice({ freq: 'weekly', weekDays: ['MO', 'WE'], endType: 'after', endCount: 8 }),
    choice({ freq: 'weekly', weekDays: ['SU', 'SA', 'FR', 'TH', 'WE', 'TU', 'MO'] }),
    choice({ freq: 'weekly', weekDays: [] }),
    choice({ freq: 'biweekly', weekDays: ['FR'], endType: 'on_date', endDate: '2026-06-30' }),
    choice({ freq: 'monthly', endType: 'on_date', endDate: '2026-12-31' }),
    choice({ freq: 'monthly', endType: 'after', endCount: 1 }),
  ])('%#: %o', (original) => {
    const rule = buildRecurrenceRule(original)
    expect(rule).not.toBeNull()
    expect(parseRecurrenceRule(rule ?? '')).toEqual(original)
  })
})

describe('describeRecurrence', () => {
  it.each([
    ['none', choice({ freq: 'none', endType: 'after' }), ''],
    ['daily', choice({ freq: 'daily' }), 'Every day'],
    ['monthly', choice({ freq: 'monthly' }), 'Every month'],
    ['weekly without days', choice({ freq: 'weekly' }), 'Every week'],
    ['biweekly without days', choice({ freq: 'biweekly' }), 'Every 2 weeks'],
    ['days in Monday-first order', choice({ freq: 'weekly', weekDays: ['SU', 'WE', 'MO'] }), 'Every week on Mon, Wed, Sun'],
    ['biweekly with a day and end date', choice({ freq: 'biweekly', weekDays: ['FR'], endType: 'on_date', endDate: '2026-06-30' }), 'Every 2 weeks on Fri · until 30 Jun 2026'],
    ['single-digit day', choice({ freq: 'daily', endType: 'on_date', endDate: '2026-01-05' }), 'Every day · until 5 Jan 2026'],
    ['on_date without a date', choice({ freq: 'daily', endType: 'on_date', endDate: '' }), 'Every day'],
    ['after 1', choice({ freq: 'monthly', endType: 'after', endCount: 1 }), 'Every month · 1 occurrence'],
    ['after 8', choice({ freq: 'weekly', weekDays: ['MO', 'WE'], endType: 'after', endCount: 8 }), 'Every week on Mon, Wed · 8 occurrences'],
    ['never ignores stale end values', choice({ freq: 'daily', endDate: '2026-06-30', endCount: 3 }), 'Every day'],
  ])('%s', (_case, input, text) => {
    expect(describeRecurrence(input)).toBe(text)
  })
})

describe('describeRuleBrief', () => {
  it.each([
    ['FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10', 'Weekly on Mon, Wed, 10×'],
    ['FREQ=DAILY', 'Daily'],
    ['FREQ=MONTHLY', 'Monthly'],
    ['FREQ=YEARLY', 'Repeats'],
    ['', 'Repeats'],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20260630T235959Z', 'Every 2 weeks on Fri, until 2026-06-30'],
    ['FREQ=WEEKLY;INTERVAL=3;BYDAY=MO', 'Weekly on Mon'],
    // Rule order is kept, unknown codes are written as they are.
    ['FREQ=WEEKLY;BYDAY=SU,XX,TU', 'Weekly on Sun, XX, Tue'],
    ['FREQ=DAILY;COUNT=5;UNTIL=20261231T235959Z', 'Daily, 5×, until 2026-12-31'],
    ['FREQ=DAILY;UNTIL=20261231T235959Z;COUNT=5', 'Daily, 5×, until 2026-12-31'],
  ])('%s → %s', (rule, text) => {
    expect(describeRuleBrief(rule)).toBe(text)
  })
})
