import type { WallClock } from '../../frame/timeZones'
import type { Shift } from '../types'

// Fixtures of the time grid's tests.

export function testShift(overrides: Partial<Shift> & Pick<Shift, 'id' | 'start_at' | 'end_at'>): Shift {
  return {
    org_id: 'org-1',
    status: 'published',
    series_id: null,
    client_id: null,
    service_type_id: null,
    location_id: null,
    notes: null,
    break_minutes: null,
    open_for_pickup: false,
    cancellation_reason: null,
    ...overrides,
  }
}

/** "yyyy-MM-dd HH:mm" → WallClock. */
export function wall(text: string): WallClock {
  const [date = '', time = ''] = text.split(' ')
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  const [hour = NaN, minute = NaN] = time.split(':').map(Number)
  return { year, month, day, hour, minute, second: 0, millisecond: 0 }
}

/** WallClock → "yyyy-MM-dd HH:mm", for readable expectations. */
export function wallText(value: WallClock): string {
  const p = (n: number) => String(n).padStart(2, '0')
  return `${value.year}-${p(value.month)}-${p(value.day)} ${p(value.hour)}:${p(value.minute)}`
}
