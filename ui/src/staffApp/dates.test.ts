import { describe, expect, it } from 'vitest'
import { addDays, ageText, dateInZone, dateRangeLabel, isCalendarDate, shiftWhen, timeRange } from './dates'

// The device is in New York (vitest.config.ts).

describe('calendar dates', () => {
  it.each([
    ['2026-12-31', 1, '2027-01-01'],
    ['2028-03-01', -1, '2028-02-29'],
    ['2026-03-07', 2, '2026-03-09'],
  ])('%s %+d days', (date, days, expected) => expect(addDays(date, days)).toBe(expected))

  it.each([
    ['2026-12-16', true],
    ['2026-02-29', false],
    ['2028-02-29', true],
    ['2026-13-01', false],
    ['16/12/2026', false],
    ['', false],
  ])('%s is a date: %s', (text, ok) => expect(isCalendarDate(text)).toBe(ok))

  it('reads one day or a range, never shifted by zones', () => {
    expect(dateRangeLabel('2026-12-16', '2026-12-16')).toBe('Wed 16 Dec')
    expect(dateRangeLabel('2026-12-30', '2027-01-02')).toBe('Wed 30 Dec – Sat 2 Jan')
  })
})

describe('instants in a shift’s zone', () => {
  it('gives the date a zone shows', () => {
    expect(dateInZone('2026-12-17T04:30:00.000Z', 'America/New_York')).toBe('2026-12-16')
    expect(dateInZone('2026-12-17T04:30:00.000Z', 'Europe/Berlin')).toBe('2026-12-17')
  })

  it('adds the zone name only when the phone is on another clock', () => {
    expect(timeRange('2026-12-16T14:00:00.000Z', '2026-12-16T22:30:00.000Z', 'America/New_York')).toBe('9:00 AM – 5:30 PM')
    expect(timeRange('2026-12-16T14:00:00.000Z', '2026-12-16T22:30:00.000Z', 'America/Chicago')).toBe(
      '8:00 AM – 4:30 PM CST',
    )
    expect(shiftWhen('2026-12-17T03:00:00.000Z', '2026-12-17T07:00:00.000Z', 'America/New_York')).toBe(
      'Wed 16 Dec, 10:00 PM – 2:00 AM',
    )
  })
})

describe('ageText', () => {
  const now = new Date('2026-12-16T12:00:00.000Z')
  it.each([
    ['2026-12-16T11:59:30.000Z', 'just now'],
    ['2026-12-16T11:55:00.000Z', '5 min ago'],
    ['2026-12-16T09:00:00.000Z', '3 h ago'],
    ['2026-12-15T11:00:00.000Z', '1 day ago'],
    ['2026-12-11T12:00:00.000Z', '5 days ago'],
    ['2026-12-01T12:00:00.000Z', 'Tue 1 Dec'],
  ])('%s', (instant, text) => expect(ageText(instant, now)).toBe(text))
})
