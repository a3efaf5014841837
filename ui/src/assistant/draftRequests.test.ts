import { afterEach, describe, expect, it } from 'vitest'
import { resetZoneCacheForTests, setOrgTimeZone } from '../frame/timeZones'
import { draftZone, oneOffShiftBody, seriesBody } from './draftRequests'
import type { ShiftDraft } from './parseTypes'

const BASE: ShiftDraft = {
  staffId: 's1',
  staffName: 'Jane Smith',
  locationId: 'l1',
  serviceTypeId: 't1',
  startTime: '09:00',
  endTime: '17:00',
  rrule: null,
  date: '2026-03-30',
  notes: 'Bring keys',
}

afterEach(() => resetZoneCacheForTests())

describe('one-off shift body', () => {
  it('sends only the listed members, instants in the given zone, and never staff', () => {
    expect(oneOffShiftBody(BASE, 'o1', 'America/New_York')).toStrictEqual({
      org_id: 'o1',
      service_type_id: 't1',
      location_id: 'l1',
      notes: 'Bring keys',
      start_at: '2026-03-30T13:00:00.000Z',
      end_at: '2026-03-30T21:00:00.000Z',
    })
  })

  it('leaves out null service type, location and notes', () => {
    const body = oneOffShiftBody({ ...BASE, serviceTypeId: null, locationId: null, notes: null }, 'o1', 'UTC')
    expect(Object.keys(body).sort()).toEqual(['end_at', 'org_id', 'start_at'])
  })

  it.each([
    ['overnight ends the next day', '2026-03-30', '22:00', '06:00', 'UTC', '2026-03-30T22:00:00.000Z', '2026-03-31T06:00:00.000Z'],
    ['equal times are a whole day', '2026-03-30', '08:00', '08:00', 'UTC', '2026-03-30T08:00:00.000Z', '2026-03-31T08:00:00.000Z'],
    ['overnight into the next month in Tokyo', '2026-03-31', '22:00', '06:00', 'Asia/Tokyo', '2026-03-31T13:00:00.000Z', '2026-03-31T21:00:00.000Z'],
    ['New York before its spring change', '2026-03-07', '09:00', '17:00', 'America/New_York', '2026-03-07T14:00:00.000Z', '2026-03-07T22:00:00.000Z'],
  ])('%s', (_case, date, startTime, endTime, zone, startAt, endAt) => {
    const body = oneOffShiftBody({ ...BASE, date, startTime, endTime }, 'o1', zone)
    expect([body.start_at, body.end_at]).toEqual([startAt, endAt])
  })

  it.each([
    ['a day that does not exist', { date: '2026-02-30' }, 'Not a valid date: 2026-02-30'],
    ['a date in another form', { date: '30/03/2026' }, 'Not a valid date: 30/03/2026'],
    ['an hour past the clock', { startTime: '25:00' }, 'Not a valid time: 25:00'],
    ['a time without minutes', { endTime: '17' }, 'Not a valid time: 17'],
  ])('refuses %s', (_case, fields, message) => {
    expect(() => oneOffShiftBody({ ...BASE, ...fields }, 'o1', 'UTC')).toThrow(message)
  })
})

describe('series body', () => {
  it('keeps the rule as given, adds seconds, asks for one staff member and sends no staff or date', () => {
    const draft = { ...BASE, rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10', startTime: '22:00', endTime: '06:00' }
    expect(seriesBody(draft, 'o1')).toStrictEqual({
      org_id: 'o1',
      service_type_id: 't1',
      location_id: 'l1',
      notes: 'Bring keys',
      rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10',
      start_time: '22:00:00',
      end_time: '06:00:00',
      min_staff: 1,
    })
  })

  it('leaves out null service type, location and notes', () => {
    const draft = { ...BASE, rrule: 'FREQ=DAILY', serviceTypeId: null, locationId: null, notes: null }
    expect(Object.keys(seriesBody(draft, 'o1')).sort()).toEqual(['end_time', 'min_staff', 'org_id', 'rrule', 'start_time'])
  })
})

describe('draftZone', () => {
  const LOCATIONS = [
    { id: 'ny', timezone: 'America/New_York' },
    { id: 'plain', timezone: null },
    { id: 'blank', timezone: '' },
  ]

  it.each([
    ['the listed location’s own zone', 'ny', 'Europe/Berlin', 'America/New_York'],
    ['a listed location without a zone takes the organisation’s', 'plain', 'Europe/Berlin', 'Europe/Berlin'],
    ['an empty zone counts as none', 'blank', 'Europe/Berlin', 'Europe/Berlin'],
    ['no location takes the organisation’s', null, 'Europe/Berlin', 'Europe/Berlin'],
    ['without a loaded organisation zone the cached one applies', null, null, 'Asia/Tokyo'],
    ['a location missing from the list falls back to the cache', 'elsewhere', 'Europe/Berlin', 'Asia/Tokyo'],
  ])('%s', (_case, locationId, orgZone, zone) => {
    setOrgTimeZone('Asia/Tokyo')
    expect(draftZone(locationId, LOCATIONS, orgZone)).toBe(zone)
  })
})
