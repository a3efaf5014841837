import { describe, expect, it } from 'vitest'
import { toZonedWallClock, type WallClock } from '../../frame/timeZones'
import { passedDragThreshold, pointerSlot, proposeSpan, sameSpan, snap15, type DragMode } from './dragMath'
import { shiftUpdateBody } from './shiftUpdateBody'
import { testShift, wall, wallText } from './testShifts'

describe('snap15', () => {
  it.each([
    [0, 0], [7, 0], [7.5, 15], [8, 15], [22, 15], [23, 30], [1432, 1425], [1433, 1440], [-7, 0],
  ])('%d → %d', (minute, snapped) => {
    expect(snap15(minute)).toBe(snapped)
  })
})

describe('passedDragThreshold', () => {
  it.each([
    [0, 0, false], [3, 0, false], [0, -3, false], [2.8, 2.8, false], [4, 0, true], [0, -4, true], [3, 3, true],
  ])('moved (%d, %d): %s', (dx, dy, passed) => {
    expect(passedDragThreshold(dx, dy)).toBe(passed)
  })
})

describe('pointerSlot', () => {
  const box = { left: 100, top: 50, width: 700 }
  it.each([
    ['left of the first column', 40, 50, 0, 0],
    ['inside the second column', 250, 50 + 0.8 * 600, 1, 600],
    ['right of the last column', 900, 50 + 0.8 * 61, 6, 61],
    ['above the columns', 400, 0, 3, 0],
    ['below the columns', 400, 5000, 3, 1440],
  ])('%s', (_case, x, y, dayIndex, minute) => {
    const slot = pointerSlot(x, y, box, 7)
    expect(slot.dayIndex).toBe(dayIndex)
    expect(slot.minute).toBeCloseTo(minute)
  })
})

// A shift saved as `current` ("yyyy-MM-dd HH:mm" wall-clock values), dragged with
// the pointer at `minute` of `date` and a grab offset.
describe('proposeSpan', () => {
  it.each<[string, DragMode, string, string, string, number, number, string, string]>([
    ['move within the day', 'move', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 667, 60, '2026-03-02 10:00', '2026-03-02 13:00'],
    ['move to another day', 'move', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-04', 540, 0, '2026-03-04 09:00', '2026-03-04 12:00'],
    ['move to the very bottom stops at 23:45', 'move', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 1440, 0, '2026-03-02 23:45', '2026-03-03 02:45'],
    ['move above the top stops at 00:00', 'move', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 10, 120, '2026-03-02 00:00', '2026-03-02 03:00'],
    ['move keeps an overnight length', 'move', '2026-03-02 22:00', '2026-03-03 06:00', '2026-03-05', 1200, 0, '2026-03-05 20:00', '2026-03-06 04:00'],
    ['move lengthens a shift under 15 minutes', 'move', '2026-03-02 09:00', '2026-03-02 09:05', '2026-03-02', 600, 0, '2026-03-02 10:00', '2026-03-02 10:15'],
    ['resize-end snaps', 'resize-end', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 1000, 0, '2026-03-02 09:00', '2026-03-02 16:45'],
    ['resize-end stops at midnight', 'resize-end', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 1440, 0, '2026-03-02 09:00', '2026-03-03 00:00'],
    ['resize-end keeps 15 minutes', 'resize-end', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 500, 0, '2026-03-02 09:00', '2026-03-02 09:15'],
    ['resize-end ignores the day under the pointer', 'resize-end', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-06', 720, 0, '2026-03-02 09:00', '2026-03-02 12:00'],
    ['resize-end pulls an overnight end back into its day', 'resize-end', '2026-03-02 22:00', '2026-03-03 02:00', '2026-03-02', 1380, 0, '2026-03-02 22:00', '2026-03-02 23:00'],
    ['resize-start snaps', 'resize-start', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 488, 0, '2026-03-02 08:15', '2026-03-02 12:00'],
    ['resize-start stops at 00:00', 'resize-start', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 0, 0, '2026-03-02 00:00', '2026-03-02 12:00'],
    ['resize-start keeps 15 minutes', 'resize-start', '2026-03-02 09:00', '2026-03-02 12:00', '2026-03-02', 1300, 0, '2026-03-02 11:45', '2026-03-02 12:00'],
    ['resize-start of an overnight shift counts its end past 1440', 'resize-start', '2026-03-02 22:00', '2026-03-03 02:00', '2026-03-02', 1400, 0, '2026-03-02 23:15', '2026-03-03 02:00'],
  ])('%s', (_case, mode, start, end, date, minute, grab, newStart, newEnd) => {
    const span = proposeSpan(mode, { start: wall(start), end: wall(end) }, date, minute, grab)
    expect([wallText(span.start), wallText(span.end)]).toEqual([newStart, newEnd])
  })
})

describe('sameSpan', () => {
  const span = { start: wall('2026-03-02 09:00'), end: wall('2026-03-02 12:00') }
  it('compares to the minute, ignoring seconds', () => {
    const withSeconds = (w: WallClock): WallClock => ({ ...w, second: 30, millisecond: 5 })
    expect(sameSpan(span, { start: withSeconds(span.start), end: span.end })).toBe(true)
    expect(sameSpan(span, { start: span.start, end: wall('2026-03-02 12:15') })).toBe(false)
    expect(sameSpan(span, { start: wall('2026-03-03 09:00'), end: span.end })).toBe(false)
  })
})

// The drop as sent: a proposal in the shift's own zone becomes instants there.
describe('a drop across a daylight-saving change', () => {
  it.each([
    // New York springs forward at 02:00 on Sunday 8 March 2026.
    ['move onto the change day keeps 09:00–17:00 on the clock', 'America/New_York',
      '2026-03-07T14:00:00.000Z', '2026-03-07T22:00:00.000Z', 'move', '2026-03-08', 540, 0,
      '2026-03-08T13:00:00.000Z', '2026-03-08T21:00:00.000Z'],
    ['an overnight shift moved onto the change night is an hour shorter', 'America/New_York',
      '2026-03-03T03:00:00.000Z', '2026-03-03T11:00:00.000Z', 'move', '2026-03-07', 1320, 0,
      '2026-03-08T03:00:00.000Z', '2026-03-08T10:00:00.000Z'],
    ['resize-end over the change: 00:00–03:00 lasts two hours', 'America/New_York',
      '2026-03-08T05:00:00.000Z', '2026-03-08T06:00:00.000Z', 'resize-end', '2026-03-08', 180, 0,
      '2026-03-08T05:00:00.000Z', '2026-03-08T07:00:00.000Z'],
    // London, not the device's zone, springs forward on 29 March 2026.
    ['a London shift moved onto its change day', 'Europe/London',
      '2026-03-28T09:00:00.000Z', '2026-03-28T17:00:00.000Z', 'move', '2026-03-29', 540, 0,
      '2026-03-29T08:00:00.000Z', '2026-03-29T16:00:00.000Z'],
    // New York falls back at 02:00 on Sunday 1 November 2026.
    ['moved onto the fall-back night, 22:00–06:00 lasts nine hours', 'America/New_York',
      '2026-10-28T02:00:00.000Z', '2026-10-28T10:00:00.000Z', 'move', '2026-10-31', 1320, 0,
      '2026-11-01T02:00:00.000Z', '2026-11-01T11:00:00.000Z'],
  ] as const)('%s', (_case, zone, startAt, endAt, mode, date, minute, grab, newStartAt, newEndAt) => {
    const shift = testShift({ id: 's', start_at: startAt, end_at: endAt })
    const current = { start: toWall(startAt, zone), end: toWall(endAt, zone) }
    const span = proposeSpan(mode, current, date, minute, grab)
    const body = shiftUpdateBody(shift, span, zone, 'this_only')
    expect([body.start_at, body.end_at]).toEqual([newStartAt, newEndAt])
  })
})

describe('shiftUpdateBody', () => {
  const span = { start: wall('2026-03-02 09:00'), end: wall('2026-03-02 12:00') }
  it('sends the shift’s own fields and the scope, with no segments', () => {
    const shift = testShift({
      id: 's', start_at: '', end_at: '', client_id: 'c', service_type_id: 't', location_id: 'l', notes: 'Keys', break_minutes: 30,
    })
    expect(shiftUpdateBody(shift, span, 'UTC', 'this_and_future')).toEqual({
      start_at: '2026-03-02T09:00:00.000Z', end_at: '2026-03-02T12:00:00.000Z',
      client_id: 'c', service_type_id: 't', location_id: 'l', notes: 'Keys', break_minutes: 30, scope: 'this_and_future',
    })
  })
  it('leaves null fields out but always sends the break', () => {
    const body = shiftUpdateBody(testShift({ id: 's', start_at: '', end_at: '' }), span, 'UTC', 'this_only')
    expect(body).toEqual({
      start_at: '2026-03-02T09:00:00.000Z', end_at: '2026-03-02T12:00:00.000Z', break_minutes: null, scope: 'this_only',
    })
  })
})

function toWall(instant: string, zone: string): WallClock {
  return toZonedWallClock(instant, zone)
}
