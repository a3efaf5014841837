import { orgTimeZone, zoneForLocation } from '../frame/timeZones'
import { shiftInstants } from '../scheduling/overnight'
import type { NewShiftRequest, SeriesRequest } from '../scheduling/types'
import type { ShiftDraft } from './parseTypes'

// Request bodies made from a ready draft. Only the members below are sent; the
// service applies its defaults to the rest (unpublished, no client, no break).

/** A location as the dialog lists it; only its zone matters here. */
export interface ZonedLocation {
  id: string
  timezone?: string | null
}

interface CommonBody {
  org_id: string
  service_type_id?: string
  location_id?: string
  notes?: string
}

function commonBody(draft: ShiftDraft, orgId: string): CommonBody {
  const body: CommonBody = { org_id: orgId }
  if (draft.serviceTypeId !== null) body.service_type_id = draft.serviceTypeId
  if (draft.locationId !== null) body.location_id = draft.locationId
  if (draft.notes !== null) body.notes = draft.notes
  return body
}

/** The rule goes as the parser wrote it; times of day gain seconds; staff and date are not sent. */
export function seriesBody(draft: ShiftDraft, orgId: string): SeriesRequest {
  return {
    ...commonBody(draft, orgId),
    rrule: draft.rrule ?? '',
    start_time: `${draft.startTime ?? ''}:00`,
    end_time: `${draft.endTime ?? ''}:00`,
    min_staff: 1,
  }
}

/**
 * The draft's date and times are wall-clock values in `zone` (the shift's
 * zone); an end at or before the start is on the next day. Throws with a
 * readable text when the date or a time is not a real one.
 */
export function oneOffShiftBody(draft: ShiftDraft, orgId: string, zone: string): NewShiftRequest {
  const date = draft.date ?? ''
  const startTime = draft.startTime ?? ''
  const endTime = draft.endTime ?? ''
  if (!isCalendarDate(date)) throw new Error(`Not a valid date: ${date}`)
  for (const time of [startTime, endTime]) {
    if (!isTimeOfDay(time)) throw new Error(`Not a valid time: ${time}`)
  }
  return { ...commonBody(draft, orgId), ...shiftInstants(date, startTime, endTime, zone) }
}

/**
 * The shift's zone: its location's own zone from the dialog's list, else the
 * organisation's (`orgZone` as the dialog read it, else the frame's cached
 * one). A location missing from the list is looked up in the frame's cache.
 */
export function draftZone(
  locationId: string | null,
  locations: readonly ZonedLocation[],
  orgZone: string | null,
): string {
  const fallback = orgZone !== null && orgZone !== '' ? orgZone : orgTimeZone()
  if (locationId === null) return fallback
  const listed = locations.find((location) => location.id === locationId)
  if (listed === undefined) return zoneForLocation(locationId)
  return listed.timezone ? listed.timezone : fallback
}

/** "yyyy-MM-dd" naming a day that exists. */
function isCalendarDate(text: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text)
  if (match === null) return false
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])]
  const probe = new Date(Date.UTC(year, month - 1, day))
  return probe.getUTCFullYear() === year && probe.getUTCMonth() === month - 1 && probe.getUTCDate() === day
}

/** "HH:mm" on a 24-hour clock. */
function isTimeOfDay(text: string): boolean {
  const match = /^(\d{2}):(\d{2})$/.exec(text)
  return match !== null && Number(match[1]) < 24 && Number(match[2]) < 60
}
