import { describe, expect, it } from 'vitest'
import { testShift } from '../scheduling/timeGrid/testShifts'
import type { AvailabilityWindow } from './api'
import { availabilityLetters, staffShiftSubtitle } from './staffDetailText'

const CLIENTS = new Map([['c1', 'Ada Home']])
const TYPES = new Map([['t1', 'Personal care']])
const NONE = new Map<string, string>()

const shift = (client_id: string | null, service_type_id: string | null) =>
  testShift({ id: 's', start_at: '2026-03-04T14:00:00.000Z', end_at: '2026-03-04T15:00:00.000Z', client_id, service_type_id })

describe('staff detail subtitle', () => {
  it.each([
    ['client and service type', 'c1', 't1', CLIENTS, TYPES, 'Ada Home · Personal care'],
    ['no client', null, 't1', CLIENTS, TYPES, 'Personal care'],
    ['no service type', 'c1', null, CLIENTS, TYPES, 'Ada Home'],
    ['neither', null, null, CLIENTS, TYPES, null],
    ['clients failed to load', 'c1', 't1', NONE, TYPES, 'Personal care'],
    ['both lists failed to load', 'c1', 't1', NONE, NONE, null],
    ['a client not in the list', 'gone', null, CLIENTS, TYPES, null],
  ])('%s', (_, client, type, clients, types, expected) => {
    expect(staffShiftSubtitle(shift(client, type), clients, types)).toBe(expected)
  })
})

const windows = (...days: number[]): AvailabilityWindow[] =>
  days.map((day_of_week) => ({ day_of_week, start_time: '09:00:00', end_time: '17:00:00' }))

/** Letters as text, available ones in upper case and the rest as dots: "SMTWTFS" → ".MTWTF.". */
const shown = (list: ReturnType<typeof availabilityLetters>) =>
  list === null ? null : list.map((l) => (l.available ? l.letter : '.')).join('')

describe('availability letters', () => {
  it('reads "Not set" (null) with no windows', () => {
    expect(availabilityLetters([])).toBeNull()
  })

  it('lists Sunday first with letters from the day names', () => {
    expect(availabilityLetters(windows(0))?.map((l) => `${l.day}:${l.letter}`)).toEqual([
      'Sun:S',
      'Mon:M',
      'Tue:T',
      'Wed:W',
      'Thu:T',
      'Fri:F',
      'Sat:S',
    ])
  })

  it.each([
    ['Monday to Friday', windows(0, 1, 2, 3, 4), '.MTWTF.'],
    ['Sunday only (day 6)', windows(6), 'S......'],
    ['Saturday only (day 5)', windows(5), '......S'],
    ['Monday only (day 0)', windows(0), '.M.....'],
    ['every day', windows(6, 5, 4, 3, 2, 1, 0), 'SMTWTFS'],
  ])('%s', (_, list, expected) => {
    expect(shown(availabilityLetters(list))).toBe(expected)
  })
})
