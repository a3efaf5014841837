import { describeRuleBrief } from '../scheduling/recurrence'
import type { ShiftDraft } from './parseTypes'

// What the review list shows about each parsed draft, and which drafts the
// create button counts. Drafts are addressed by their index in the current
// answer; a new answer starts the indexes afresh.

export const NO_DRAFTS_TEXT = 'No shifts could be parsed from that request.'
export const NOT_READY_TEXT = 'Missing date/time — this one will be skipped.'
export const NO_DATE_TEXT = '— no date —'
export const NO_TIME_TEXT = '— no time —'

function present(value: string | null): value is string {
  return value !== null && value !== ''
}

/** Both times, and a date or a repeat rule: only such drafts are created. */
export function isDraftReady(draft: ShiftDraft): boolean {
  return present(draft.startTime) && present(draft.endTime) && (present(draft.date) || present(draft.rrule))
}

/** Ready drafts whose shift or series was not created yet by an earlier press. */
export function pendingDraftCount(drafts: readonly ShiftDraft[], isCreated: (index: number) => boolean): number {
  return drafts.filter((draft, index) => isDraftReady(draft) && !isCreated(index)).length
}

/** The create button's caption; "Creating…" while a creation runs. */
export function createButtonLabel(count: number, busy: boolean): string {
  if (busy) return 'Creating…'
  return `Create ${count} shift${count === 1 ? '' : 's'}`
}

/** The recurrence in brief for a repeating draft, else its date as written. */
export function draftWhenText(draft: ShiftDraft): string {
  if (present(draft.rrule)) return describeRuleBrief(draft.rrule)
  return present(draft.date) ? draft.date : NO_DATE_TEXT
}

/** "09:00–17:00" (en dash) when both times are there. */
export function draftTimeText(draft: ShiftDraft): string {
  if (present(draft.startTime) && present(draft.endTime)) return `${draft.startTime}–${draft.endTime}`
  return NO_TIME_TEXT
}

/**
 * A series is created without staff; the planner assigns the matched person
 * on the generated shifts. Null when the draft does not repeat or has no match.
 */
export function recurringAssignmentHint(draft: ShiftDraft): string | null {
  if (!present(draft.rrule) || !present(draft.staffId)) return null
  return `Recurring — assign ${present(draft.staffName) ? draft.staffName : 'staff'} from each shift afterward.`
}

/** The name of the listed record with that id; null for no id or an unknown one. */
export function nameFor(id: string | null, records: readonly { id: string; name: string }[]): string | null {
  if (id === null) return null
  return records.find((record) => record.id === id)?.name ?? null
}
