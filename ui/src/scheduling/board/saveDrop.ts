import { assignStaff, unassignStaff, updateShift } from '../api'
import type { SeriesScope } from '../types'
import { dropCalls, type DropProposal } from './dropPlan'

/**
 * Runs the drop's calls one after another in their order; the first failure
 * stops the rest and reaches the caller. Resolves to the required skills the
 * new person lacks (empty when none or when nobody was assigned).
 */
export async function saveDrop(proposal: DropProposal, scope: SeriesScope): Promise<string[]> {
  let missingSkills: string[] = []
  for (const call of dropCalls(proposal, scope)) {
    if (call.kind === 'update') await updateShift(call.shiftId, call.body)
    else if (call.kind === 'assign') missingSkills = (await assignStaff(call.shiftId, call.staffId)).missing_skills ?? []
    else await unassignStaff(call.shiftId, call.staffId)
  }
  return missingSkills
}
