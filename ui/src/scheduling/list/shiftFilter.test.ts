import { describe, expect, it } from 'vitest'
import {
  DEFAULT_FILTER,
  filterShiftRows,
  isClearVisible,
  rowHaystack,
  shiftFilterOptions,
  toggleApproval,
  toggleStatus,
  type ShiftFilter,
} from './shiftFilter'
import { detailRow } from './testRows'

const ROWS = [
  detailRow({ shift_id: 'a', status: 'draft', location_name: 'Depot', client_name: 'Acme', staff_names: 'Ann Lee, Bo Diaz' }),
  detailRow({ shift_id: 'b', status: 'cancelled', location_name: 'Depot', notes: 'Flooded' }),
  detailRow({ shift_id: 'c', status: 'completed', service_type_name: 'Care', payroll_approved: true }),
  detailRow({ shift_id: 'd', status: 'published', client_name: 'Birch', billing_approved: true, payroll_approved: true }),
  detailRow({ shift_id: 'e', status: 'mystery' }),
]

const ids = (filter: ShiftFilter) => filterShiftRows(ROWS, ROWS.map(rowHaystack), filter).map((r) => r.shift_id)

describe('shift list filtering', () => {
  it.each<[string, Partial<ShiftFilter>, string[]]>([
    ['defaults hide cancelled and unknown statuses', {}, ['a', 'c', 'd']],
    ['every status', { statuses: ['draft', 'published', 'in_progress', 'completed', 'missed', 'cancelled'] }, ['a', 'b', 'c', 'd']],
    ['search is case-blind over staff', { search: 'BO DI' }, ['a']],
    ['search spans joined parts', { search: 'acme depot' }, ['a']],
    ['search reads notes', { search: 'flood', statuses: ['cancelled'] }, ['b']],
    ['location by exact name', { location: 'Depot' }, ['a']],
    ['client by exact name', { client: 'Birch' }, ['d']],
    ['service type', { serviceType: 'Care' }, ['c']],
    ['payroll approved', { payroll: true }, ['c', 'd']],
    ['payroll pending', { payroll: false }, ['a']],
    ['billing approved and payroll approved', { billing: true, payroll: true }, ['d']],
    ['billing pending', { billing: false }, ['a', 'c']],
  ])('%s', (_name, over, expected) => {
    expect(ids({ ...DEFAULT_FILTER, ...over })).toEqual(expected)
  })

  it('never switches off the last status, and keeps chips in canonical order', () => {
    let filter: ShiftFilter = DEFAULT_FILTER
    for (const status of ['draft', 'published', 'in_progress', 'completed'] as const) filter = toggleStatus(filter, status)
    expect(filter.statuses).toEqual(['missed'])
    expect(toggleStatus(filter, 'missed')).toBe(filter)
    expect(toggleStatus(toggleStatus(filter, 'cancelled'), 'draft').statuses).toEqual(['draft', 'missed', 'cancelled'])
  })

  it.each([
    [null, true, true],
    [true, true, null],
    [true, false, false],
    [false, false, null],
  ] as const)('approval filter %s pressed %s gives %s', (current, pressed, next) => {
    expect(toggleApproval(current, pressed)).toBe(next)
  })

  it.each<[string, Partial<ShiftFilter>, boolean]>([
    ['opening state', {}, true],
    ['all six statuses', { statuses: ['draft', 'published', 'in_progress', 'completed', 'missed', 'cancelled'] }, false],
  ])('"Clear" visibility: %s', (_name, over, visible) => {
    expect(isClearVisible({ ...DEFAULT_FILTER, ...over })).toBe(visible)
  })

  it('"Clear" shows for any set filter even with all statuses on', () => {
    const all: ShiftFilter = { ...DEFAULT_FILTER, statuses: ['draft', 'published', 'in_progress', 'completed', 'missed', 'cancelled'] }
    for (const over of [{ search: 'x' }, { location: 'L' }, { client: 'C' }, { serviceType: 'S' }, { payroll: false }, { billing: true }])
      expect(isClearVisible({ ...all, ...over })).toBe(true)
  })

  it('lists distinct non-empty names sorted per select', () => {
    expect(shiftFilterOptions(ROWS)).toEqual({ locations: ['Depot'], clients: ['Acme', 'Birch'], serviceTypes: ['Care'] })
    expect(shiftFilterOptions([detailRow({ shift_id: 'x', client_name: '' })]).clients).toEqual([])
  })
})
