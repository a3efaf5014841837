import type { ShiftDraft } from '../../assistant/parseTypes'
import { parseRecurrenceRule } from '../recurrence'
import type { EditorValues } from './shiftForm'

/** Each field the draft carries replaces the form's value; the rest stays as typed. */
export function applyShiftDraft(values: EditorValues, draft: ShiftDraft): EditorValues {
  const next = { ...values }
  if (draft.locationId != null) next.locationId = draft.locationId
  if (draft.serviceTypeId != null) next.serviceTypeId = draft.serviceTypeId
  if (draft.startTime != null) next.startTime = draft.startTime
  if (draft.endTime != null) next.endTime = draft.endTime
  if (draft.notes != null) next.notes = draft.notes
  if (draft.date != null) next.date = draft.date
  if (draft.rrule != null) next.repeat = parseRecurrenceRule(draft.rrule, values.repeat)
  return next
}
