import { describe, expect, it } from 'vitest'
import {
  filterMissed,
  flaggedLine,
  initialOutcome,
  latePlace,
  missedEmptyText,
  outcomePill,
  reasonLabel,
  resolvedLine,
  shiftPlaces,
  shiftWhen,
  summaryCounters,
} from './attendanceRules'
import { missedShift } from './fixtures.test-util'

describe('reasonLabel', () => {
  it.each([
    ['sick', 'Off sick'],
    ['emergency', 'Personal emergency'],
    ['transport', 'Transport problem'],
    ['forgot_to_clock_in', 'Was there — forgot to clock in'],
    ['not_scheduled', "Didn't know about the shift"],
    ['other', 'Other'],
    ['car_fire', 'car_fire'],
    ['toString', 'toString'],
  ])('%s → %s', (code, label) => {
    expect(reasonLabel(code)).toBe(label)
  })
})

describe('outcomePill', () => {
  it.each([
    ['pending', 'Needs review', 'amber'],
    ['excused', 'excused', 'blue'],
    ['unexcused', 'unexcused', 'red'],
    ['worked', 'worked', 'green'],
    ['disputed', 'disputed', 'grey'],
  ])('%s', (resolution, label, tone) => {
    expect(outcomePill(resolution)).toEqual({ label, tone })
  })
})

describe('initialOutcome', () => {
  it.each([
    ['pending', null],
    ['excused', 'excused'],
    ['unexcused', 'unexcused'],
    ['worked', 'worked'],
    ['disputed', null],
  ])('%s → %s', (resolution, expected) => {
    expect(initialOutcome(resolution)).toBe(expected)
  })
})

describe('resolvedLine', () => {
  it.each([
    ['Jo Park', 'Doctor’s note seen', 'Jo Park · Doctor’s note seen'],
    ['Jo Park', null, 'Jo Park'],
    ['Jo Park', '  ', 'Jo Park'],
    [null, 'Agreed cover', '— · Agreed cover'],
    [null, null, '—'],
  ])('%s / %s', (resolved_by_name, resolution_note, expected) => {
    expect(resolvedLine({ resolved_by_name, resolution_note })).toBe(expected)
  })
})

describe('flaggedLine', () => {
  const NOW = Date.parse('2026-03-02T23:15:00.000Z')
  it.each([
    ['manual', 'Flagged about 1 hour ago · by a manager'],
    ['scan', 'Flagged about 1 hour ago'],
  ])('source %s', (source, expected) => {
    expect(flaggedLine({ flagged_at: '2026-03-02T22:15:00.000Z', source }, NOW)).toBe(expected)
  })
})

describe('shiftWhen', () => {
  it.each([
    ['in the row’s zone with its short name', 'America/New_York', 'Mon, Mar 2, 9:00 AM – 5:00 PM EST'],
    ['in another zone than the device’s', 'America/Los_Angeles', 'Mon, Mar 2, 6:00 AM – 2:00 PM PST'],
    ['the day is the start’s day in that zone', 'Asia/Tokyo', 'Mon, Mar 2, 11:00 PM – 7:00 AM GMT+9'],
    ['an unknown zone falls back to UTC', 'Mars/Olympus', 'Mon, Mar 2, 2:00 PM – 10:00 PM UTC'],
  ])('%s', (_name, timezone, expected) => {
    expect(shiftWhen(missedShift({ timezone }), 'en-US')).toBe(expected)
  })
})

describe('shiftPlaces', () => {
  it.each([
    [{ client_name: 'Acme', location_name: 'Depot', service_type_name: 'Care' }, 'Acme · Depot · Care'],
    [{ location_name: 'Depot' }, 'Depot'],
    [{ client_name: '', service_type_name: 'Care' }, 'Care'],
    [{}, '—'],
  ])('%j', (overrides, expected) => {
    expect(shiftPlaces(missedShift(overrides))).toBe(expected)
  })
})

describe('filterMissed', () => {
  const rows = [
    missedShift({ id: 'a', staff_name: 'Ann Lee', location_name: 'Depot' }),
    missedShift({ id: 'b', staff_name: 'Bo Diaz', client_name: 'Acme Care' }),
    missedShift({ id: 'c', staff_name: 'Cal Ng' }),
  ]
  it.each([
    ['', ['a', 'b', 'c']],
    ['   ', ['a', 'b', 'c']],
    [' ann ', ['a']],
    ['DEPOT', ['a']],
    ['acme', ['b']],
    ['care', ['b']],
    ['zed', []],
  ])('%j', (search, ids) => {
    expect(filterMissed(rows, search).map((row) => row.id)).toEqual(ids)
  })
})

it.each([
  ['pending', 'Nothing to review — no missed shifts outstanding.'],
  ['excused', 'Nothing here.'],
  ['all', 'Nothing here.'],
] as const)('empty text under %s', (filter, text) => {
  expect(missedEmptyText(filter)).toBe(text)
})

it('counts are 0 until the summary arrives', () => {
  expect(summaryCounters(null).map((c) => [c.label, c.value])).toEqual([
    ['Needs review', 0],
    ['Unexcused (90d)', 0],
    ['Excused (90d)', 0],
    ['Actually worked (90d)', 0],
  ])
  expect(summaryCounters({ pending: 3, unexcused: 1, excused: 2, worked: 4 }).map((c) => c.value)).toEqual([3, 1, 2, 4])
})

describe('latePlace', () => {
  it.each([
    ['Acme', 'Depot', 'Acme'],
    [null, 'Depot', 'Depot'],
    ['', 'Depot', 'Depot'],
    [null, null, null],
  ])('%s / %s', (client_name, location_name, expected) => {
    expect(latePlace({ client_name, location_name })).toBe(expected)
  })
})
