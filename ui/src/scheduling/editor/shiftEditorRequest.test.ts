import { describe, expect, it } from 'vitest'
import type { ShiftDraft } from '../../assistant/parseTypes'
import type { Shift } from '../types'
import { applyShiftDraft } from './describeFill'
import { editingZone, formFromShift, initialEditorValues, type EditorValues } from './shiftForm'
import { breakMinutesFrom, buildNewShiftRequest, buildSeriesRequest, buildShiftUpdate } from './shiftEditorRequest'

// 2 March 2026 is a Monday.
const base = (patch: Partial<EditorValues> = {}): EditorValues => ({
  ...initialEditorValues(new Date(2026, 2, 2)),
  ...patch,
})

describe('break minutes', () => {
  it.each([
    ['12.6', true, 13],
    ['-5', true, 0],
    ['30', true, 30],
    ['', true, null],
    ['  ', true, null],
    ['30', false, null],
  ])('%j with breaks %s → %s', (text, enabled, minutes) => expect(breakMinutesFrom(text, enabled)).toBe(minutes))
})

describe('new shift form', () => {
  it('starts at 09:00–17:00 on the default date repeating on its weekday once chosen', () => {
    const values = base()
    expect(values).toMatchObject({ date: '2026-03-02', startTime: '09:00', endTime: '17:00', minStaffText: '1' })
    expect(values.repeat).toEqual({ freq: 'none', weekDays: ['MO'], endType: 'never', endDate: '', endCount: 10 })
  })

  it('builds a single overnight shift in the zone, leaving out empty choices', () => {
    const body = buildNewShiftRequest(
      base({ startTime: '22:00', endTime: '06:00', breakText: '12.6', locationId: 'loc1', publish: true, openForPickup: true }),
      'org1',
      'America/New_York',
      true,
    )
    expect(body).toEqual({
      org_id: 'org1',
      location_id: 'loc1',
      break_minutes: 13,
      publish: true,
      start_at: '2026-03-03T03:00:00.000Z',
      end_at: '2026-03-03T11:00:00.000Z',
      open_for_pickup: true,
    })
  })

  it('adds segment instants only when split', () => {
    const rows = [
      { serviceTypeId: 'a', endTime: '13:00' },
      { serviceTypeId: 'b', endTime: '17:00' },
    ]
    expect(buildNewShiftRequest(base({ rows, split: false }), 'o', 'UTC', false).segments).toBeUndefined()
    expect(buildNewShiftRequest(base({ rows, split: true, serviceTypeId: 'a' }), 'o', 'UTC', false)).toMatchObject({
      service_type_id: 'a',
      break_minutes: null,
      segments: [
        { service_type_id: 'a', start_at: '2026-03-02T09:00:00.000Z', end_at: '2026-03-02T13:00:00.000Z' },
        { service_type_id: 'b', start_at: '2026-03-02T13:00:00.000Z', end_at: '2026-03-02T17:00:00.000Z' },
      ],
    })
  })

  it('builds a series without a date; weekly with no days sends an empty day list', () => {
    const body = buildSeriesRequest(
      base({
        repeat: { freq: 'weekly', weekDays: [], endType: 'after', endDate: '', endCount: 5 },
        minStaffText: '2',
        notes: 'Keys at desk',
        breakText: '-5',
      }),
      'org1',
      true,
    )
    expect(body).toEqual({
      org_id: 'org1',
      notes: 'Keys at desk',
      break_minutes: 0,
      publish: false,
      rrule: 'FREQ=WEEKLY;BYDAY=;COUNT=5',
      start_time: '09:00:00',
      end_time: '17:00:00',
      min_staff: 2,
    })
  })
})

const shift: Shift = {
  id: 's1',
  org_id: 'org1',
  start_at: '2026-03-03T03:00:00.000Z',
  end_at: '2026-03-03T11:00:00.000Z',
  status: 'draft',
  series_id: null,
  client_id: 'c1',
  service_type_id: null,
  location_id: 'loc1',
  notes: null,
  break_minutes: 15,
  open_for_pickup: false,
  cancellation_reason: null,
}

describe('edit form', () => {
  it('fills from the shift in its zone, split when it has segments', () => {
    const values = formFromShift(
      shift,
      [
        { id: 'g1', service_type_id: 'a', start_at: shift.start_at, end_at: '2026-03-03T07:00:00.000Z' },
        { id: 'g2', service_type_id: 'b', start_at: '2026-03-03T07:00:00.000Z', end_at: shift.end_at },
      ],
      'America/New_York',
    )
    expect(values).toEqual({
      date: '2026-03-02',
      startTime: '22:00',
      endTime: '06:00',
      clientId: 'c1',
      serviceTypeId: '',
      locationId: 'loc1',
      notes: '',
      breakText: '15',
      split: true,
      rows: [
        { serviceTypeId: 'a', endTime: '02:00' },
        { serviceTypeId: 'b', endTime: '06:00' },
      ],
    })
    const update = buildShiftUpdate(values, 'America/New_York', true, 'this_and_future')
    expect(update.start_at).toBe(shift.start_at)
    expect(update.end_at).toBe(shift.end_at)
    expect(update.segments?.[0]?.end_at).toBe('2026-03-03T07:00:00.000Z')
    expect(update).toMatchObject({ client_id: 'c1', location_id: 'loc1', break_minutes: 15, scope: 'this_and_future' })
    expect(update).not.toHaveProperty('service_type_id')
    expect(update).not.toHaveProperty('notes')
  })

  it('sends an empty segment list when splitting is off', () => {
    const values = { ...formFromShift(shift, [], 'UTC'), rows: [{ serviceTypeId: 'a', endTime: '05:00' }] }
    expect(buildShiftUpdate(values, 'UTC', false, 'this_only')).toMatchObject({ segments: [], break_minutes: null })
  })

  it('edits in the chosen location zone, else the organisation zone', () => {
    const locations = [
      { id: 'ny', timezone: 'America/New_York' },
      { id: 'plain', timezone: null },
    ]
    expect(editingZone('ny', locations, 'Europe/London')).toBe('America/New_York')
    expect(editingZone('plain', locations, 'Europe/London')).toBe('Europe/London')
    expect(editingZone('', locations, 'Europe/London')).toBe('Europe/London')
  })
})

describe('description fill', () => {
  const none: ShiftDraft = {
    staffId: null,
    staffName: null,
    locationId: null,
    serviceTypeId: null,
    startTime: null,
    endTime: null,
    rrule: null,
    date: null,
    notes: null,
  }

  it('replaces only the fields the reply carries, the rule through the recurrence reader', () => {
    const values = base({ notes: 'typed', clientId: 'c1' })
    expect(applyShiftDraft(values, none)).toEqual(values)
    const filled = applyShiftDraft(values, {
      ...none,
      locationId: 'loc9',
      startTime: '08:00',
      endTime: '16:00',
      rrule: 'FREQ=WEEKLY;BYDAY=MO,FR;COUNT=4',
    })
    expect(filled).toMatchObject({ locationId: 'loc9', startTime: '08:00', endTime: '16:00', notes: 'typed', clientId: 'c1' })
    expect(filled.repeat).toEqual({ freq: 'weekly', weekDays: ['MO', 'FR'], endType: 'after', endDate: '', endCount: 4 })
  })
})
