import { describe, expect, it } from 'vitest'
import { durationText, halfwaySplitTime, minutesOfDay, segmentBoundaries, spanMinutes, twelveHourText } from './timeOfDay'

describe('time of day', () => {
  it.each([
    ['00:00', 0],
    ['09:30', 570],
    ['23:59', 1439],
    ['7', 420],
    ['', 0],
  ])('minutesOfDay(%s) = %i', (time, minutes) => expect(minutesOfDay(time)).toBe(minutes))

  it.each([
    ['09:00', '17:00', 480],
    ['22:00', '06:00', 480],
    ['09:00', '09:00', 1440],
    ['23:45', '00:00', 15],
  ])('spanMinutes %s → %s = %i', (from, to, span) => expect(spanMinutes(from, to)).toBe(span))

  it.each([
    ['09:00', '17:00', '13:00'],
    ['13:00', '17:00', '15:00'],
    ['22:00', '06:00', '02:00'],
    // 7 hours: 210 minutes rounds to the quarter hour 210 → 12:30
    ['09:00', '16:00', '12:30'],
    // 50 minutes: 25 rounds to 30
    ['09:00', '09:50', '09:30'],
    ['09:00', '09:00', '21:00'],
  ])('halfway split of %s–%s is %s', (from, to, half) => expect(halfwaySplitTime(from, to)).toBe(half))

  it('lists n + 1 boundaries and ignores the last row end', () => {
    expect(segmentBoundaries('09:00', '17:00', ['13:00', '18:00'])).toEqual(['09:00', '13:00', '17:00'])
    expect(segmentBoundaries('09:00', '17:00', ['11:00', '13:00', '09:00'])).toEqual(['09:00', '11:00', '13:00', '17:00'])
  })

  it.each([
    [0, '0 min'],
    [45, '45 min'],
    [60, '1 hour'],
    [480, '8 hours'],
    [450, '7h 30m'],
    [1440, '24 hours'],
  ])('durationText(%i) = %s', (minutes, text) => expect(durationText(minutes)).toBe(text))

  it.each([
    ['00:00', '12:00 AM'],
    ['00:05', '12:05 AM'],
    ['09:00', '9:00 AM'],
    ['11:59', '11:59 AM'],
    ['12:00', '12:00 PM'],
    ['17:30', '5:30 PM'],
    ['23:15', '11:15 PM'],
  ])('twelveHourText(%s) = %s', (time, text) => expect(twelveHourText(time)).toBe(text))
})
