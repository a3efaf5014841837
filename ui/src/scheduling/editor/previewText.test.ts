import { describe, expect, it } from 'vitest'
import {
  dateTile,
  pickupText,
  previewChips,
  previewDuration,
  previewTimes,
  skillCountHint,
  visibilityText,
  zoneNote,
} from './previewText'

describe('preview texts', () => {
  it('draws the date tile, or dashes without a date', () => {
    expect(dateTile('2026-03-02')).toEqual({ weekday: 'Mon', day: '2', month: 'Mar' })
    expect(dateTile('')).toEqual({ weekday: '—', day: '–', month: '' })
  })

  it.each([
    ['09:00', '17:00', '9:00 AM – 5:00 PM', false],
    ['22:00', '06:00', '10:00 PM – 6:00 AM', true],
    ['09:00', '09:00', '9:00 AM – 9:00 AM', true],
  ])('times %s–%s', (start, end, text, nextDay) => {
    expect(previewTimes(start, end)).toEqual({ text, nextDay })
  })

  it.each([
    ['22:00', '06:00', null, '8 hours'],
    ['09:00', '09:00', null, '24 hours'],
    ['09:00', '17:00', 30, '8 hours (7h 30m paid)'],
    ['09:00', '10:00', 15, '1 hour (45 min paid)'],
    ['09:00', '17:00', 0, '8 hours'],
  ])('duration of %s–%s with break %s', (start, end, breakMinutes, text) => {
    expect(previewDuration(start, end, breakMinutes)).toBe(text)
  })

  it('lists the chips; pickup only for single shifts', () => {
    expect(previewChips(false, false, false)).toEqual(['Draft'])
    expect(previewChips(true, true, true)).toEqual(['Published', 'Recurring'])
    expect(previewChips(true, false, true)).toEqual(['Published', 'Open for pickup'])
  })

  it('words visibility, pickup, skills and the zone note', () => {
    expect(visibilityText(true, false)).toBe('This shift is visible to staff immediately.')
    expect(visibilityText(true, true)).toBe('Every occurrence is visible to staff immediately.')
    expect(visibilityText(false, false)).toBe("Saved as a draft — staff won't see it until published.")
    expect(visibilityText(false, true)).toBe("Saved as a draft — staff won't see them until published.")
    expect(pickupText(true)).toBe("Eligible staff can claim this shift from the mobile app as soon as it's saved.")
    expect(pickupText(false)).toBe("Eligible staff can claim this shift from the mobile app once it's published.")
    expect([0, 1, 2].map(skillCountHint)).toEqual(['', '1 skill', '2 skills'])
    expect(zoneNote('America/Los_Angeles')).toBe('Times are in America/Los Angeles.')
  })
})
