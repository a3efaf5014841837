import { wallClockToInstant } from '../../frame/timeZones'
import type { SeriesScope, Shift, ShiftUpdate } from '../types'
import type { WallSpan } from './dragMath'

/**
 * The PUT body of a dragged change: the new times as instants in the shift's
 * zone, the shift's other fields as they are (null ones left out), and no
 * `segments` member, so the service leaves a split shift's parts alone.
 */
export function shiftUpdateBody(shift: Shift, span: WallSpan, zone: string, scope: SeriesScope): ShiftUpdate {
  const body: ShiftUpdate = {
    start_at: wallClockToInstant(span.start, zone).toISOString(),
    end_at: wallClockToInstant(span.end, zone).toISOString(),
    break_minutes: shift.break_minutes,
    scope,
  }
  if (shift.client_id !== null) body.client_id = shift.client_id
  if (shift.service_type_id !== null) body.service_type_id = shift.service_type_id
  if (shift.location_id !== null) body.location_id = shift.location_id
  if (shift.notes !== null) body.notes = shift.notes
  return body
}
