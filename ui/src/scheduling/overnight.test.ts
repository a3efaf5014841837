import { describe, expect, it } from 'vitest'
import { nextCalendarDay, shiftInstants } from './overnight'

describe('shiftInstants', () => {
  it.each([
    ['overnight in London winter', '2026-03-02', '22:00', '06:00', 'Europe/London', '2026-03-02T22:00:00.000Z', '2026-03-03T06:00:00.000Z'],
    ['same-day in New York', '2026-03-02', '09:00', '17:30', 'America/New_York', '2026-03-02T14:00:00.000Z', '2026-03-02T22:30:00.000Z'],
    ['equal times are 24 hours', '2026-03-02', '08:00', '08:00', 'UTC', '2026-03-02T08:00:00.000Z', '2026-03-03T08:00:00.000Z'],
    ['end one minute before start', '2026-03-02', '08:00', '07:59', 'UTC', '2026-03-02T08:00:00.000Z', '2026-03-03T07:59:00.000Z'],
    ['end one minute after start', '2026-03-02', '08:00', '08:01', 'UTC', '2026-03-02T08:00:00.000Z', '2026-03-02T08:01:00.000Z'],
    ['midnight end', '2026-03-02', '16:00', '00:00', 'UTC', '2026-03-02T16:00:00.000Z', '2026-03-03T00:00:00.000Z'],
    ['across month and year end', '2026-12-31', '20:00', '04:00', 'UTC', '2026-12-31T20:00:00.000Z', '2027-01-01T04:00:00.000Z'],
    ['across a leap day', '2028-02-28', '23:00', '07:00', 'UTC', '2028-02-28T23:00:00.000Z', '2028-02-29T07:00:00.000Z'],
    // Each end is read on its own day: the night of the spring change is one hour shorter.
    ['over a spring-forward night', '2026-03-28', '22:00', '06:00', 'Europe/London', '2026-03-28T22:00:00.000Z', '2026-03-29T05:00:00.000Z'],
  ])('%s', (_case, date, start, end, zone, startAt, endAt) => {
    expect(shiftInstants(date, start, end, zone)).toEqual({ start_at: startAt, end_at: endAt })
  })
})

describe('nextCalendarDay', () => {
  it.each([
    ['2026-03-02', '2026-03-03'],
    ['2026-02-28', '2026-03-01'],
    ['2028-02-28', '2028-02-29'],
    ['2026-12-31', '2027-01-01'],
  ])('%s → %s', (date, next) => {
    expect(nextCalendarDay(date)).toBe(next)
  })
})
