import { toZonedWallClock, zoneSuffix } from '../../frame/timeZones'
import type { DropProposal } from './dropPlan'
import { wallDayText, wallTimeText } from './wallClockText'

// Texts of the plain confirmation a board drop asks for.

export const DROP_CONFIRM_TITLE = 'Update shift?'
export const DROP_CONFIRM_LABEL = 'Update shift'
export const DROP_FAILED = 'Failed to update shift'
export const MISSING_SKILLS_PREFIX = 'Assigned, but missing skills: '

/**
 * The sentences of the drop joined by blanks: the move (dates and times in the
 * shift's zone, with its suffix when that is not the computer's clock), then
 * the change of people. A staff id without a name in `staffNames` counts as
 * unset for the wording.
 */
export function dropConfirmationMessage(proposal: DropProposal, staffNames: ReadonlyMap<string, string>): string {
  const sentences: string[] = []
  const { move, zone } = proposal
  if (move !== null) {
    const newStart = toZonedWallClock(move.newStartAt, zone)
    const newEnd = toZonedWallClock(move.newEndAt, zone)
    sentences.push(
      `Move it from ${wallDayText(move.oldStart)} to ${wallDayText(newStart)} (` +
        `${wallTimeText(newStart)}–${wallTimeText(newEnd)}${zoneSuffix(zone, Date.parse(move.newStartAt))}).`,
    )
  }
  const from = proposal.fromStaffId === null ? undefined : staffNames.get(proposal.fromStaffId)
  const to = proposal.toStaffId === null ? undefined : staffNames.get(proposal.toStaffId)
  if (from !== undefined && to !== undefined) sentences.push(`Reassign it from ${from} to ${to}.`)
  else if (to !== undefined) sentences.push(`Assign it to ${to}.`)
  else if (from !== undefined) sentences.push(`Unassign ${from} — the shift becomes open.`)
  return sentences.join(' ')
}

/** The amber bar after an assignment that lacks required skills; null when none are missing. */
export function missingSkillsText(missing: readonly string[]): string | null {
  return missing.length === 0 ? null : MISSING_SKILLS_PREFIX + missing.join(', ')
}
