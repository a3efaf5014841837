import { describe, expect, it } from 'vitest'
import { testShift } from '../scheduling/timeGrid/testShifts'
import { clientShiftSubtitle } from './clientDetailText'

const TYPES = new Map([['t1', 'Personal care']])

describe('client detail subtitle', () => {
  it.each([
    ['a known service type', 't1', TYPES, 'Personal care'],
    ['no service type', null, TYPES, null],
    ['service types failed to load', 't1', new Map<string, string>(), null],
  ])('%s', (_, service_type_id, types, expected) => {
    const shift = testShift({ id: 's', start_at: '2026-03-04T14:00:00.000Z', end_at: '2026-03-04T15:00:00.000Z', service_type_id, client_id: 'c1' })
    expect(clientShiftSubtitle(shift, types)).toBe(expected)
  })
})
