import { format } from 'date-fns'
import { toZonedWallClock } from '../../frame/timeZones'
import { WEEKDAY_CODES } from '../recurrence'
import type { RecurrenceChoice, Shift, ShiftSegment } from '../types'
import type { SegmentRow } from './segments'

// The values of the shift form, shared by the "New shift" dialog and the
// detail panel's edit mode. Times are "HH:mm" and the date "yyyy-MM-dd", all
// wall clock in the shift's zone (see editingZone).

export interface ShiftFormValues {
  date: string
  startTime: string
  endTime: string
  /** Empty texts mean none chosen. */
  clientId: string
  serviceTypeId: string
  locationId: string
  notes: string
  /** As typed; blank means no break. */
  breakText: string
  split: boolean
  /** Kept while splitting is off so that a re-tick restores them. */
  rows: SegmentRow[]
}

/** The "New shift" dialog adds the repeat rule and the publishing choices. */
export interface EditorValues extends ShiftFormValues {
  repeat: RecurrenceChoice
  /** As typed; sent as a number. */
  minStaffText: string
  publish: boolean
  openForPickup: boolean
}

interface ZonedPlace {
  id: string
  timezone: string | null
}

/** The chosen location's own zone, else the organisation's. */
export function editingZone(locationId: string, locations: readonly ZonedPlace[], orgZone: string): string {
  const location = locations.find((place) => place.id === locationId)
  return location?.timezone ? location.timezone : orgZone
}

/** Monday-first weekday code of a device-local date. */
function weekdayCode(day: Date): RecurrenceChoice['weekDays'][number] {
  return WEEKDAY_CODES[(day.getDay() + 6) % 7]!
}

export function initialEditorValues(defaultDate: Date = new Date()): EditorValues {
  return {
    date: format(defaultDate, 'yyyy-MM-dd'),
    startTime: '09:00',
    endTime: '17:00',
    clientId: '',
    serviceTypeId: '',
    locationId: '',
    notes: '',
    breakText: '',
    split: false,
    rows: [],
    repeat: { freq: 'none', weekDays: [weekdayCode(defaultDate)], endType: 'never', endDate: '', endCount: 10 },
    minStaffText: '1',
    publish: false,
    openForPickup: false,
  }
}

const pad = (value: number) => String(value).padStart(2, '0')

function wallDate(instant: string, zone: string): string {
  const wall = toZonedWallClock(instant, zone)
  return `${wall.year}-${pad(wall.month)}-${pad(wall.day)}`
}

function wallTime(instant: string, zone: string): string {
  const wall = toZonedWallClock(instant, zone)
  return `${pad(wall.hour)}:${pad(wall.minute)}`
}

/** An existing shift, read in `zone`; a shift with segments starts split with one row per segment. */
export function formFromShift(shift: Shift, segments: readonly ShiftSegment[], zone: string): ShiftFormValues {
  return {
    date: wallDate(shift.start_at, zone),
    startTime: wallTime(shift.start_at, zone),
    endTime: wallTime(shift.end_at, zone),
    clientId: shift.client_id ?? '',
    serviceTypeId: shift.service_type_id ?? '',
    locationId: shift.location_id ?? '',
    notes: shift.notes ?? '',
    breakText: shift.break_minutes === null ? '' : String(shift.break_minutes),
    split: segments.length > 0,
    rows: segments.map((segment) => ({ serviceTypeId: segment.service_type_id, endTime: wallTime(segment.end_at, zone) })),
  }
}
