import { shiftInstants } from '../overnight'
import { buildRecurrenceRule } from '../recurrence'
import type { NewShiftRequest, SeriesRequest, SeriesScope, ShiftUpdate } from '../types'
import { segmentInstants, seriesSegmentTimes } from './segments'
import type { EditorValues, ShiftFormValues } from './shiftForm'

// Form values → request bodies. Instants are computed in the shift's zone
// (the chosen location's, else the organisation's); an end at or before the
// start falls on the next day.

/** Whole minutes, at least 0; null when breaks are off or nothing (or no number) was typed. */
export function breakMinutesFrom(text: string, breaksEnabled: boolean): number | null {
  if (!breaksEnabled || text.trim() === '') return null
  const value = Number(text)
  if (!Number.isFinite(value)) return null
  return Math.max(0, Math.round(value))
}

interface OptionalFields {
  client_id?: string
  service_type_id?: string
  location_id?: string
  notes?: string
}

/** Empty choices and blank notes are left out. */
function optionalFields(values: ShiftFormValues): OptionalFields {
  const fields: OptionalFields = {}
  if (values.clientId !== '') fields.client_id = values.clientId
  if (values.serviceTypeId !== '') fields.service_type_id = values.serviceTypeId
  if (values.locationId !== '') fields.location_id = values.locationId
  if (values.notes.trim() !== '') fields.notes = values.notes
  return fields
}

export function buildNewShiftRequest(
  values: EditorValues,
  orgId: string,
  zone: string,
  breaksEnabled: boolean,
): NewShiftRequest {
  const body: NewShiftRequest = {
    org_id: orgId,
    ...optionalFields(values),
    break_minutes: breakMinutesFrom(values.breakText, breaksEnabled),
    publish: values.publish,
    ...shiftInstants(values.date, values.startTime, values.endTime, zone),
    open_for_pickup: values.openForPickup,
  }
  if (values.split) body.segments = segmentInstants(values.date, values.startTime, values.endTime, values.rows, zone)
  return body
}

/** Only for a repeating choice; the date is not part of a series. */
export function buildSeriesRequest(values: EditorValues, orgId: string, breaksEnabled: boolean): SeriesRequest {
  const body: SeriesRequest = {
    org_id: orgId,
    ...optionalFields(values),
    break_minutes: breakMinutesFrom(values.breakText, breaksEnabled),
    publish: values.publish,
    rrule: buildRecurrenceRule(values.repeat) ?? '',
    start_time: `${values.startTime}:00`,
    end_time: `${values.endTime}:00`,
    min_staff: Number(values.minStaffText),
  }
  if (values.split) body.segments = seriesSegmentTimes(values.startTime, values.endTime, values.rows)
  return body
}

/** An edit of one shift (and, by scope, its series); an empty segment list removes a split. */
export function buildShiftUpdate(
  values: ShiftFormValues,
  zone: string,
  breaksEnabled: boolean,
  scope: SeriesScope,
): ShiftUpdate {
  return {
    ...shiftInstants(values.date, values.startTime, values.endTime, zone),
    ...optionalFields(values),
    break_minutes: breakMinutesFrom(values.breakText, breaksEnabled),
    segments: values.split ? segmentInstants(values.date, values.startTime, values.endTime, values.rows, zone) : [],
    scope,
  }
}
