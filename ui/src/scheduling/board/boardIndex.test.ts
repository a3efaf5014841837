import { beforeAll, describe, expect, it } from 'vitest'
import type { RangeAssignment } from '../types'
import { type BoardStaff, buildBoardIndex, filterStaffRows, OPEN_ROW } from './boardIndex'
import { loadTestZones, localDays, shift } from './boardFixtures.test-util'

const WEEK = localDays('2026-03-02') // Monday to Sunday, New York
const person = (id: string, full_name: string, active = true): BoardStaff => ({
  id,
  full_name,
  employment_type: 'Casual',
  active,
})

beforeAll(loadTestZones)

describe('day column membership', () => {
  // The column is the device-local date equal to the start's date in the shift's zone.
  it.each([
    ['org zone, evening before midnight UTC', '2026-03-03T03:30:00.000Z', null, 0],
    ['London location, same instant next day', '2026-03-03T03:30:00.000Z', 'lon', 1],
    ['location without zone uses the org zone', '2026-03-03T03:30:00.000Z', 'plain', 0],
    ['Tokyo location, a day ahead', '2026-03-02T16:00:00.000Z', 'tyo', 1],
    ['last day, late evening', '2026-03-08T23:30:00.000Z', null, 6],
    ['after the window (New York is on summer time by then)', '2026-03-09T04:30:00.000Z', null, null],
    ['before the window in New York', '2026-03-02T04:30:00.000Z', null, null],
    ['the same instant is inside in London', '2026-03-02T04:30:00.000Z', 'lon', 0],
  ])('%s', (_, start_at, location_id, expected) => {
    const index = buildBoardIndex(WEEK, [shift({ id: 's', start_at, location_id })], [], [])
    const column = WEEK.findIndex((_, day) => index.cell(OPEN_ROW, day).length > 0)
    expect(column === -1 ? null : column).toBe(expected)
  })
})

describe('rows and cells', () => {
  const shifts = [
    shift({ id: 'late', start_at: '2026-03-02T20:00:00.000Z' }),
    shift({ id: 'both', start_at: '2026-03-02T14:00:00.000Z' }),
    shift({ id: 'open', start_at: '2026-03-03T14:00:00.000Z' }),
    shift({ id: 'open-early', start_at: '2026-03-03T12:00:00.000Z' }),
    shift({ id: 'outside', start_at: '2026-03-12T14:00:00.000Z' }),
    shift({ id: 'inactive', start_at: '2026-03-04T14:00:00.000Z' }),
  ]
  const assignments: RangeAssignment[] = [
    { shift_id: 'both', staff_id: 'ann' },
    { shift_id: 'both', staff_id: 'zed' },
    { shift_id: 'both', staff_id: 'ann' }, // listed twice, counted once
    { shift_id: 'late', staff_id: 'ann' },
    { shift_id: 'inactive', staff_id: 'old' },
    { shift_id: 'outside', staff_id: 'gone' },
    { shift_id: 'late', staff_id: 'unknown' },
  ]
  const staff = [
    person('zed', 'Zed Park'),
    person('emile', 'Émile Roy'),
    person('ann', 'adam Ann'),
    person('old', 'Olga Old', false),
    person('gone', 'Gone Away', false),
  ]
  const index = buildBoardIndex(WEEK, shifts, assignments, staff)

  it('has active staff and inactive staff with cards, sorted by name with locale rules', () => {
    expect(index.staffRows.map((row) => [row.name, row.inactive, row.cardCount])).toEqual([
      ['adam Ann', false, 2],
      ['Émile Roy', false, 0],
      ['Olga Old', true, 1],
      ['Zed Park', false, 1],
    ])
  })

  it('gives a shift one card per assigned person and orders each cell by start', () => {
    const ids = (row: string, day: number) => index.cell(row, day).map((s) => s.id)
    expect(ids('ann', 0)).toEqual(['both', 'late'])
    expect(ids('zed', 0)).toEqual(['both'])
    expect(ids(OPEN_ROW, 1)).toEqual(['open-early', 'open'])
    expect(ids('emile', 0)).toEqual([])
    expect(index.openCount).toBe(2)
  })
})

describe('staff row filter', () => {
  const rows = buildBoardIndex(
    WEEK,
    [shift({ id: 's', start_at: '2026-03-02T14:00:00.000Z' })],
    [{ shift_id: 's', staff_id: 'b' }],
    [person('a', 'Ann Lee'), person('b', 'Bo LEEDS'), person('c', 'Cy Moss')],
  ).staffRows

  it.each([
    ['', false, ['Ann Lee', 'Bo LEEDS', 'Cy Moss']],
    ['lee', false, ['Ann Lee', 'Bo LEEDS']],
    ['LEE', true, ['Bo LEEDS']],
    ['', true, ['Bo LEEDS']],
    ['zz', false, []],
    ['n l', false, ['Ann Lee']],
  ])('text %j, hide empty %s', (text, hide, names) => {
    expect(filterStaffRows(rows, text, hide).map((row) => row.name)).toEqual(names)
  })
})
