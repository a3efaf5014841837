import { describe, expect, it } from 'vitest'
import {
  cachedFormatterCount,
  toZonedWallClock,
  wallClockParts,
  wallClockToInstant,
  wallDateTimeToIso,
  zonedWallClockToInstant,
} from './wallClock'

describe('zonedWallClockToInstant', () => {
  it.each([
    // Ordinary wall times exist once.
    ['New York winter', 'America/New_York', [2026, 1, 15, 9, 0], '2026-01-15T14:00:00.000Z'],
    ['New York summer', 'America/New_York', [2026, 7, 1, 17, 45], '2026-07-01T21:45:00.000Z'],
    ['Kolkata', 'Asia/Kolkata', [2026, 5, 1, 0, 0], '2026-04-30T18:30:00.000Z'],
    ['UTC', 'UTC', [2026, 12, 31, 23, 59], '2026-12-31T23:59:00.000Z'],
    // Spring-forward gaps: behind UTC → one change-amount earlier; at or ahead → later.
    ['New York gap 02:30', 'America/New_York', [2026, 3, 8, 2, 30], '2026-03-08T06:30:00.000Z'],
    ['London gap 01:30', 'Europe/London', [2026, 3, 29, 1, 30], '2026-03-29T01:30:00.000Z'],
    ['Sydney gap 02:30', 'Australia/Sydney', [2026, 10, 4, 2, 30], '2026-10-03T16:30:00.000Z'],
    // Fall-back overlaps: behind or at UTC before → earlier; at or ahead after → later.
    ['New York overlap 01:30', 'America/New_York', [2026, 11, 1, 1, 30], '2026-11-01T05:30:00.000Z'],
    ['London overlap 01:30', 'Europe/London', [2026, 10, 25, 1, 30], '2026-10-25T01:30:00.000Z'],
    ['Sydney overlap 02:30', 'Australia/Sydney', [2026, 4, 5, 2, 30], '2026-04-04T16:30:00.000Z'],
  ] as [string, string, [number, number, number, number, number], string][])('%s', (_case, zone, fields, iso) => {
    const [y, m, d, h, min] = fields
    expect(zonedWallClockToInstant(y, m, d, h, min, zone).toISOString()).toBe(iso)
  })
})

describe('wallDateTimeToIso', () => {
  it.each([
    ['2026-01-20', '09:00', 'America/New_York', '2026-01-20T14:00:00.000Z'],
    ['2026-06-30', '23:30', 'Europe/London', '2026-06-30T22:30:00.000Z'],
    ['2026-01-01', '00:00', 'Australia/Eucla', '2025-12-31T15:15:00.000Z'],
  ])('%s %s in %s → %s', (date, time, zone, iso) => {
    expect(wallDateTimeToIso(date, time, zone)).toBe(iso)
  })
})

describe('wallClockParts and toZonedWallClock', () => {
  it.each([
    ['midnight is hour 0, never 24', '2026-03-02T05:00:00.000Z', 'America/New_York', { year: 2026, month: 3, day: 2, hour: 0, minute: 0, second: 0 }],
    ['date changes across the zone', '2026-03-01T23:30:15.000Z', 'Asia/Tokyo', { year: 2026, month: 3, day: 2, hour: 8, minute: 30, second: 15 }],
    ['45-minute zone', '2026-06-01T12:00:00.000Z', 'Asia/Kathmandu', { year: 2026, month: 6, day: 1, hour: 17, minute: 45, second: 0 }],
  ])('%s', (_case, iso, zone, parts) => {
    expect(wallClockParts(new Date(iso), zone)).toEqual(parts)
  })

  it('keeps the instant milliseconds and accepts text, numbers and dates', () => {
    const iso = '2026-08-10T16:05:07.123Z'
    const expected = { year: 2026, month: 8, day: 10, hour: 12, minute: 5, second: 7, millisecond: 123 }
    for (const value of [iso, Date.parse(iso), new Date(iso)]) {
      expect(toZonedWallClock(value, 'America/New_York')).toEqual(expected)
    }
  })

  it('wallClockToInstant drops seconds and milliseconds', () => {
    const wall = { year: 2026, month: 2, day: 3, hour: 10, minute: 15, second: 59, millisecond: 999 }
    expect(wallClockToInstant(wall, 'Europe/Paris').toISOString()).toBe('2026-02-03T09:15:00.000Z')
  })

  it('reuses one formatter per zone', () => {
    wallClockParts(0, 'Pacific/Auckland')
    const count = cachedFormatterCount()
    for (let i = 0; i < 5; i++) toZonedWallClock(i * 3_600_000, 'Pacific/Auckland')
    expect(cachedFormatterCount()).toBe(count)
    wallClockParts(0, 'America/Denver')
    expect(cachedFormatterCount()).toBe(count + 1)
  })

  it('throws for an invalid zone name', () => {
    expect(() => wallClockParts(0, 'Not/AZone')).toThrow()
  })
})
