import { afterEach, describe, expect, it } from 'vitest'
import { lastNinetyDays, reportRange, thisMonth, thisWeek } from './reportRange'

// The device zone is switched per case; Node reads TZ again when it changes.
const savedZone = process.env.TZ
afterEach(() => {
  process.env.TZ = savedZone
})

describe('reportRange', () => {
  it.each([
    ['America/Los_Angeles', '2026-03-01', '2026-03-31', '2026-03-01T08:00:00.000Z', '2026-04-01T06:59:59.000Z'],
    ['America/New_York', '2026-03-05', '2026-03-05', '2026-03-05T05:00:00.000Z', '2026-03-06T04:59:59.000Z'],
    // The day clocks spring forward: midnight is still standard time, the end is summer time.
    ['America/New_York', '2026-03-08', '2026-03-08', '2026-03-08T05:00:00.000Z', '2026-03-09T03:59:59.000Z'],
    ['UTC', '2026-03-05', '2026-03-06', '2026-03-05T00:00:00.000Z', '2026-03-06T23:59:59.000Z'],
    ['Asia/Tokyo', '2026-03-05', '2026-03-05', '2026-03-04T15:00:00.000Z', '2026-03-05T14:59:59.000Z'],
    ['Asia/Kolkata', '2026-01-10', '2026-01-10', '2026-01-09T18:30:00.000Z', '2026-01-10T18:29:59.000Z'],
    // From after To is sent as it stands.
    ['UTC', '2026-03-10', '2026-03-01', '2026-03-10T00:00:00.000Z', '2026-03-01T23:59:59.000Z'],
  ])('on a device in %s, %s to %s', (zone, from, to, fromInstant, toInstant) => {
    process.env.TZ = zone
    expect(reportRange({ from, to })).toEqual({ from: fromInstant, to: toInstant })
  })

  it.each([
    ['', '2026-03-01'],
    ['2026-03-01', ''],
    ['2026-03', '2026-03-01'],
  ])('is null while a date is incomplete (%j, %j)', (from, to) => {
    expect(reportRange({ from, to })).toBeNull()
  })
})

describe('range presets', () => {
  it.each([
    // Wednesday, Sunday and Monday of the same week.
    [new Date(2026, 2, 4, 15), { from: '2026-03-02', to: '2026-03-08' }],
    [new Date(2026, 2, 8, 23, 59), { from: '2026-03-02', to: '2026-03-08' }],
    [new Date(2026, 2, 2, 0, 0), { from: '2026-03-02', to: '2026-03-08' }],
  ])('this week of %s runs Monday to Sunday', (today, expected) => {
    expect(thisWeek(today)).toEqual(expected)
  })

  it.each([
    [new Date(2026, 1, 14), { from: '2026-02-01', to: '2026-02-28' }],
    [new Date(2028, 1, 29), { from: '2028-02-01', to: '2028-02-29' }],
    [new Date(2026, 11, 31, 23), { from: '2026-12-01', to: '2026-12-31' }],
  ])('this month of %s', (today, expected) => {
    expect(thisMonth(today)).toEqual(expected)
  })

  it('90 days runs from 90 days before today to today', () => {
    expect(lastNinetyDays(new Date(2026, 2, 31, 12))).toEqual({ from: '2025-12-31', to: '2026-03-31' })
  })
})
