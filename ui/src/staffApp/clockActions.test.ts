import { describe, expect, it } from 'vitest'
import { clockActions, clockStateText, isFenced } from './clockActions'
import type { ClockState } from './types'

const START = '2026-12-16T14:00:00.000Z'
const END = '2026-12-16T22:00:00.000Z'
const at = (iso: string) => new Date(iso)

describe('clockActions', () => {
  it.each<[string, ClockState, string, string, boolean, string[]]>([
    ['out, an hour before the start', 'out', 'published', '2026-12-16T13:00:00.000Z', false, ['clock_in']],
    ['out, exactly two hours before', 'out', 'published', '2026-12-16T12:00:00.000Z', false, ['clock_in']],
    ['out, more than two hours before', 'out', 'published', '2026-12-16T11:59:00.000Z', false, []],
    ['out, during the shift', 'out', 'in_progress', '2026-12-16T15:00:00.000Z', true, ['clock_in']],
    ['out, after the end', 'out', 'published', END, false, []],
    ['out, cancelled shift', 'out', 'cancelled', '2026-12-16T15:00:00.000Z', false, []],
    ['out, completed shift', 'out', 'completed', '2026-12-16T15:00:00.000Z', false, []],
    ['out, draft shift', 'out', 'draft', '2026-12-16T15:00:00.000Z', false, []],
    ['in, breaks off', 'in', 'in_progress', '2026-12-16T15:00:00.000Z', false, ['clock_out']],
    ['in, breaks on', 'in', 'in_progress', '2026-12-16T15:00:00.000Z', true, ['break_start', 'clock_out']],
    ['in, long after the end (late clock-out)', 'in', 'in_progress', '2026-12-17T03:00:00.000Z', false, ['clock_out']],
    ['on a break', 'on_break', 'in_progress', '2026-12-16T15:00:00.000Z', true, ['break_end']],
  ])('%s', (_name, clock_state, status, now, breaks, expected) => {
    const actions = clockActions({ clock_state, status, start_at: START, end_at: END }, at(now), breaks)
    expect(actions.map((a) => a.type)).toEqual(expected)
  })

  // The organisation's window when its settings were read; the two-hour
  // fallback (null) when they could not be.
  it.each<[string, number | null, string, boolean]>([
    ['default window, 45 minutes before', 30, '2026-12-16T13:15:00.000Z', false],
    ['default window, exactly 30 minutes before', 30, '2026-12-16T13:30:00.000Z', true],
    ['default window, 20 minutes before', 30, '2026-12-16T13:40:00.000Z', true],
    ['60-minute window, 45 minutes before', 60, '2026-12-16T13:15:00.000Z', true],
    ['60-minute window, 61 minutes before', 60, '2026-12-16T12:59:00.000Z', false],
    ['no early window, a minute before', 0, '2026-12-16T13:59:00.000Z', false],
    ['no early window, at the start', 0, START, true],
    ['240-minute window, four hours before', 240, '2026-12-16T10:00:00.000Z', true],
    ['settings unknown, 90 minutes before', null, '2026-12-16T12:30:00.000Z', true],
    ['settings unknown, more than two hours before', null, '2026-12-16T11:59:00.000Z', false],
  ])('shows clock-in by the early window: %s', (_name, minutes, now, shown) => {
    const actions = clockActions({ clock_state: 'out', status: 'published', start_at: START, end_at: END }, at(now), false, minutes)
    expect(actions.map((a) => a.type)).toEqual(shown ? ['clock_in'] : [])
  })

  it('labels the buttons and their busy states', () => {
    const [action] = clockActions({ clock_state: 'out', status: 'published', start_at: START, end_at: END }, at(START), false)
    expect(action).toEqual({ type: 'clock_in', label: 'Clock in', busyLabel: 'Clocking in…' })
  })
})

describe('clock state words and fencing', () => {
  it.each<[ClockState, string | null]>([
    ['out', null],
    ['in', 'Clocked in'],
    ['on_break', 'On break'],
  ])('%s', (state, text) => expect(clockStateText(state)).toBe(text))

  it('fences clocking in and out, never breaks', () => {
    expect([isFenced('clock_in'), isFenced('clock_out'), isFenced('break_start'), isFenced('break_end')]).toEqual([
      true,
      true,
      false,
      false,
    ])
  })
})
