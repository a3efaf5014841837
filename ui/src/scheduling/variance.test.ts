import { describe, expect, it } from 'vitest'
import { formatSignedDuration, shiftVariance, varianceText, type VarianceTimes } from './variance'

const start = '2026-03-02T09:00:00.000Z'
const end = '2026-03-02T17:00:00.000Z' // 8 h scheduled

function worked(from: string, to: string | null): VarianceTimes {
  return { start_at: start, end_at: end, actual_start_at: from, actual_end_at: to }
}

describe('shiftVariance', () => {
  it.each([
    ['8 h 10 min worked is on time', worked('2026-03-02T09:00:00.000Z', '2026-03-02T17:10:00.000Z'), 'on_time', 10],
    ['8 h 11 min worked is long', worked('2026-03-02T09:00:00.000Z', '2026-03-02T17:11:00.000Z'), 'long', 11],
    ['7 h 50 min worked is on time', worked('2026-03-02T09:10:00.000Z', '2026-03-02T17:00:00.000Z'), 'on_time', -10],
    ['7 h 49 min worked is short', worked('2026-03-02T09:11:00.000Z', '2026-03-02T17:00:00.000Z'), 'short', -11],
    ['exactly scheduled', worked(start, end), 'on_time', 0],
    // Rounded to whole minutes before comparing: 10 min 29 s is 10, 10 min 30 s is 11.
    ['10 min 29 s over rounds down', worked(start, '2026-03-02T17:10:29.000Z'), 'on_time', 10],
    ['10 min 30 s over rounds up', worked(start, '2026-03-02T17:10:30.000Z'), 'long', 11],
    ['shifted but same length', worked('2026-03-02T10:00:00.000Z', '2026-03-02T18:00:00.000Z'), 'on_time', 0],
  ])('%s', (_case, times, kind, varianceMin) => {
    expect(shiftVariance(times)).toMatchObject({ kind, scheduledMin: 480, varianceMin })
  })

  it('is none without a clock-in and open while still clocked in', () => {
    expect(shiftVariance({ ...worked(start, null), actual_start_at: null })).toEqual({ kind: 'none', scheduledMin: 480 })
    expect(shiftVariance(worked(start, null))).toEqual({ kind: 'open', scheduledMin: 480 })
  })
})

describe('varianceText', () => {
  it.each([
    [worked(start, '2026-03-02T17:11:00.000Z'), 'Long +11m'],
    [worked(start, '2026-03-02T15:45:00.000Z'), 'Short \u22121h 15m'],
    [worked(start, '2026-03-02T17:10:00.000Z'), 'On time'],
    [worked(start, null), 'Clocked in'],
    [{ ...worked(start, null), actual_start_at: null }, '\u2014'],
  ])('%#: %s', (times, text) => {
    expect(varianceText(shiftVariance(times))).toBe(text)
  })
})

describe('formatSignedDuration', () => {
  it.each([
    [0, '0m'],
    [65, '+1h 5m'],
    [-25, '\u221225m'],
    [120, '+2h'],
    [11, '+11m'],
    [25, '+25m'],
    [-70, '\u22121h 10m'],
    [-120, '\u22122h'],
    [59, '+59m'],
    [60, '+1h'],
    [1501, '+25h 1m'],
  ])('%d → %s', (minutes, text) => {
    expect(formatSignedDuration(minutes)).toBe(text)
  })

  it('uses the minus sign, not a hyphen', () => {
    expect(formatSignedDuration(-1).codePointAt(0)).toBe(0x2212)
  })
})
