import { describe, expect, it } from 'vitest'
import {
  dayHeaderText,
  loadRange,
  referenceDay,
  refreshedSelection,
  segmentedShiftIds,
  seriesNotice,
  stepDate,
  weekDays,
  weekRangeText,
} from './schedulePageRules'
import type { Shift } from './types'

// The machine zone is America/New_York (vitest.config.ts): 2026-03-08 springs
// forward, 2026-11-01 falls back, so day arithmetic must keep local midnights.

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min)

describe('referenceDay', () => {
  const weekStart = local(2026, 3, 5)
  const shownDay = local(2026, 3, 9, 15, 30)
  it.each([
    ['board', local(2026, 3, 5)],
    ['list', local(2026, 3, 5)],
    ['day', local(2026, 3, 9)],
  ] as const)('%s view', (view, expected) => {
    expect(referenceDay(view, weekStart, shownDay)).toEqual(expected)
  })
})

describe('loadRange', () => {
  it.each([
    ['an ordinary week', local(2026, 2, 10), '2026-02-09T05:00:00.000Z', '2026-02-18T05:00:00.000Z'],
    ['across spring-forward', local(2026, 3, 5), '2026-03-04T05:00:00.000Z', '2026-03-13T04:00:00.000Z'],
    ['across fall-back', local(2026, 10, 28), '2026-10-27T04:00:00.000Z', '2026-11-05T05:00:00.000Z'],
    ['a time of day is dropped', local(2026, 2, 10, 17, 45), '2026-02-09T05:00:00.000Z', '2026-02-18T05:00:00.000Z'],
  ])('%s', (_name, reference, from, to) => {
    expect(loadRange(reference)).toEqual({ from, to })
  })
})

describe('stepDate', () => {
  it.each([
    ['board', 1, local(2026, 3, 5), local(2026, 3, 12)],
    ['board', -1, local(2026, 3, 12), local(2026, 3, 5)],
    ['list', 1, local(2026, 12, 29), local(2027, 1, 5)],
    ['day', 1, local(2026, 3, 7, 23, 30), local(2026, 3, 8)],
    ['day', -1, local(2026, 3, 9, 9), local(2026, 3, 8)],
  ] as const)('%s %i from %s', (view, direction, from, expected) => {
    expect(stepDate(view, from, direction)).toEqual(expected)
  })
})

describe('header texts', () => {
  it.each([
    [local(2026, 3, 5), 'Mar 5 – Mar 11, 2026'],
    [local(2026, 12, 29), 'Dec 29 – Jan 4, 2027'],
  ])('week from %s', (start, text) => {
    expect(weekRangeText(start)).toBe(text)
  })

  it('day', () => {
    expect(dayHeaderText(local(2026, 3, 8, 14))).toBe('Sunday, Mar 8, 2026')
  })

  it('a Thursday window runs Thursday to Wednesday, each day at local midnight', () => {
    const days = weekDays(local(2026, 3, 5))
    expect(days.map((day) => day.toDateString())).toEqual([
      'Thu Mar 05 2026',
      'Fri Mar 06 2026',
      'Sat Mar 07 2026',
      'Sun Mar 08 2026',
      'Mon Mar 09 2026',
      'Tue Mar 10 2026',
      'Wed Mar 11 2026',
    ])
    expect(days.every((day) => day.getHours() === 0 && day.getMinutes() === 0)).toBe(true)
  })
})

describe('after a load', () => {
  const shift = (id: string, notes: string | null): Shift => ({
    id,
    org_id: 'org1',
    start_at: '2026-03-05T14:00:00.000Z',
    end_at: '2026-03-05T22:00:00.000Z',
    status: 'published',
    series_id: null,
    client_id: null,
    service_type_id: null,
    location_id: null,
    notes,
    break_minutes: null,
    open_for_pickup: false,
    cancellation_reason: null,
  })

  it.each([
    ['nothing open stays closed', null, [shift('a', 'new')], null],
    ['the open shift gets its fresh copy', shift('a', 'old'), [shift('b', null), shift('a', 'new')], shift('a', 'new')],
    ['a shift no longer listed stays as it was', shift('a', 'old'), [shift('b', null)], shift('a', 'old')],
  ])('%s', (_name, selected, shifts, expected) => {
    expect(refreshedSelection(selected, shifts)).toEqual(expected)
  })

  it('segment rows become the set of split shift ids', () => {
    expect([...segmentedShiftIds([{ shift_id: 'a' }, { shift_id: 'a' }, { shift_id: 'c' }])]).toEqual(['a', 'c'])
  })
})

describe('seriesNotice', () => {
  it.each([
    [{ watching: 0, lastOk: null }, null],
    [{ watching: 1, lastOk: null }, { text: 'Creating recurring shifts…', tone: 'running' }],
    [{ watching: 2, lastOk: true }, { text: 'Creating recurring shifts…', tone: 'running' }],
    [{ watching: 0, lastOk: true }, { text: 'Recurring shifts created', tone: 'ok' }],
    [
      { watching: 0, lastOk: false },
      { text: "Couldn't create recurring shifts — check notifications", tone: 'failed' },
    ],
  ])('%o', (state, expected) => {
    expect(seriesNotice(state)).toEqual(expected)
  })
})
