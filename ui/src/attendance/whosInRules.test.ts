import { describe, expect, it } from 'vitest'
import { presence } from './fixtures.test-util'
import {
  avatarTones,
  filterWhosIn,
  initials,
  INITIAL_WHOS_IN_FILTER,
  manualClockBody,
  presenceCounts,
  presenceSource,
  presenceStatus,
  presenceTime,
  whosInEmptyText,
  type WhosInFilter,
} from './whosInRules'

const NOW = Date.parse('2026-03-02T15:00:00.000Z')
const minutesBefore = (m: number) => new Date(NOW - m * 60_000).toISOString()

const JOANNA = presence({ staff_id: 'jo', full_name: 'Joanna Smith', is_clocked_in: true, location_name: 'Depot' })
const BEN = presence({ staff_id: 'ben', full_name: 'Ben Annand', location_name: 'Harbour' })
const CAL = presence({ staff_id: 'cal', full_name: 'Cal Ng', is_clocked_in: true, on_break: true })
const ROWS = [JOANNA, BEN, CAL]

describe('filterWhosIn', () => {
  const ids = (filter: Partial<WhosInFilter>) =>
    filterWhosIn(ROWS, { ...INITIAL_WHOS_IN_FILTER, ...filter }).map((row) => row.staff_id)

  it.each<[string, Partial<WhosInFilter>, string[]]>([
    ['no filter keeps everyone in order', {}, ['jo', 'ben', 'cal']],
    ['search is a trimmed, case-blind substring of the name', { search: '  ANN ' }, ['jo', 'ben']],
    ['search matches the name only', { search: 'depot' }, []],
    ['a location keeps exact location names and drops rows without one', { locationName: 'Depot' }, ['jo']],
    ['On site keeps clocked-in rows, breaks included', { presence: 'in' }, ['jo', 'cal']],
    ['Not in keeps the others', { presence: 'out' }, ['ben']],
    ['filters combine', { search: 'ann', presence: 'out' }, ['ben']],
  ])('%s', (_name, filter, expected) => {
    expect(ids(filter)).toEqual(expected)
  })
})

describe('whosInEmptyText', () => {
  it.each<[Partial<WhosInFilter>, string]>([
    [{}, 'No active staff found.'],
    [{ presence: 'in' }, 'No active staff found.'],
    [{ search: '   ' }, 'No active staff found.'],
    [{ search: 'zed' }, 'No staff match your filters.'],
    [{ locationName: 'Depot' }, 'No staff match your filters.'],
  ])('%j → %s', (filter, text) => {
    expect(whosInEmptyText({ ...INITIAL_WHOS_IN_FILTER, ...filter })).toBe(text)
  })
})

it('counts over every row whatever the filters', () => {
  expect(presenceCounts(ROWS)).toEqual({ onSite: 2, notIn: 1, total: 3 })
  expect(presenceCounts([])).toEqual({ onSite: 0, notIn: 0, total: 0 })
})

describe('initials', () => {
  it.each([
    ['Ann Lee', 'AL'],
    ['joanna smith-jones', 'JS'],
    ['Mary Ann van Dyke', 'MA'],
    ['  Cher  ', 'C'],
    ['', ''],
  ])('%j → %j', (name, expected) => {
    expect(initials(name)).toBe(expected)
  })
})

describe('status, avatar and source', () => {
  it.each([
    ['on a break', { is_clocked_in: true, on_break: true, device_id: 'ios-1' }, 'On break', 'amber', 'green', 'amber', 'Mobile'],
    ['clocked in from the app', { is_clocked_in: true, device_id: 'ios-1' }, 'On site', 'green', 'green', 'green', 'Mobile'],
    ['clocked in by hand', { is_clocked_in: true }, 'On site', 'green', 'green', 'green', 'Manual'],
    ['clocked in with an empty device id', { is_clocked_in: true, device_id: '' }, 'On site', 'green', 'green', 'green', 'Manual'],
    ['not in', { device_id: 'ios-1' }, 'Not in', 'grey', 'grey', 'grey', '—'],
  ])('%s', (_name, overrides, label, tone, avatar, dot, source) => {
    const row = presence(overrides)
    expect(presenceStatus(row)).toEqual({ label, tone })
    expect(avatarTones(row)).toEqual({ avatar, dot })
    expect(presenceSource(row)).toBe(source)
  })
})

describe('presenceTime', () => {
  it.each([
    ['59 minutes in', { is_clocked_in: true, clocked_in_at: minutesBefore(59) }, '59m'],
    ['seconds are truncated', { is_clocked_in: true, clocked_in_at: new Date(NOW - 59.9 * 60_000).toISOString() }, '59m'],
    ['just in', { is_clocked_in: true, clocked_in_at: new Date(NOW).toISOString() }, '0m'],
    ['125 minutes in', { is_clocked_in: true, clocked_in_at: minutesBefore(125) }, '2h 5m'],
    ['120 minutes in', { is_clocked_in: true, clocked_in_at: minutesBefore(120) }, '2h'],
    ['a clock ahead of ours is not negative', { is_clocked_in: true, clocked_in_at: minutesBefore(-3) }, '0m'],
    ['out since an earlier clock-in', { clocked_in_at: minutesBefore(180) }, 'about 3 hours ago'],
    ['never clocked in', {}, '—'],
  ])('%s', (_name, overrides, expected) => {
    expect(presenceTime(presence(overrides), NOW)).toBe(expected)
  })
})

describe('manualClockBody', () => {
  it.each([
    ['clock-in never names a shift', { shift_id: 'sh1' }, { org_id: 'org1', staff_id: 'st1' }],
    ['clock-out names the row’s shift', { is_clocked_in: true, shift_id: 'sh1' }, { org_id: 'org1', staff_id: 'st1', shift_id: 'sh1' }],
    ['clock-out without a shift leaves it out', { is_clocked_in: true }, { org_id: 'org1', staff_id: 'st1' }],
  ])('%s', (_name, overrides, expected) => {
    expect(manualClockBody(presence(overrides), 'org1')).toEqual(expected)
  })
})
