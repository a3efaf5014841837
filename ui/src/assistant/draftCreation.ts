import { assignStaff, createSeries, createShift } from '../scheduling/api'
import { oneOffShiftBody, seriesBody } from './draftRequests'
import { isDraftReady } from './draftRules'
import type { ShiftDraft } from './parseTypes'

// Creates the ready drafts of one answer, one request after another. What was
// created is remembered per draft index so that pressing Create again after a
// failure does not create anything twice: a finished draft is skipped, and a
// one-off whose shift exists but whose assignment failed only retries the
// assignment.

export interface DraftProgress {
  /** The shift made for a one-off draft, once the service answered. */
  shiftId?: string
  /** Everything the draft asks for exists. */
  done: boolean
}

export type ProgressByIndex = ReadonlyMap<number, DraftProgress>

export interface CreationContext {
  orgId: string
  /** The IANA zone a one-off draft's wall-clock date and times are read in. */
  zoneFor: (draft: ShiftDraft) => string
  onSeriesQueued: (jobId: string) => void
  /** Called after every request that changed the draft's progress. */
  onProgress: (index: number, progress: DraftProgress) => void
}

/** Rejects at the first failure; the drafts before it stay created and reported. */
export async function createReadyDrafts(
  drafts: readonly ShiftDraft[],
  progress: ProgressByIndex,
  context: CreationContext,
): Promise<void> {
  for (const [index, draft] of drafts.entries()) {
    if (!isDraftReady(draft)) continue
    const earlier = progress.get(index) ?? { done: false }
    if (earlier.done) continue
    if (draft.rrule !== null && draft.rrule !== '') {
      const { job_id } = await createSeries(seriesBody(draft, context.orgId))
      context.onProgress(index, { done: true })
      context.onSeriesQueued(job_id)
      continue
    }
    let shiftId = earlier.shiftId
    if (shiftId === undefined) {
      const body = oneOffShiftBody(draft, context.orgId, context.zoneFor(draft))
      shiftId = (await createShift(body)).id
      if (draft.staffId !== null) context.onProgress(index, { shiftId, done: false })
    }
    if (draft.staffId !== null) await assignStaff(shiftId, draft.staffId)
    context.onProgress(index, { shiftId, done: true })
  }
}
