import { approveShifts, cancelOrDeleteShift, publishShift } from '../api'
import type { ApprovalType } from '../types'
import { BULK_CONCURRENCY, errorText, runLimited, type RunOutcome } from './limitedRunner'

// The list's bulk calls. Each resolves to how many of the given shifts failed
// and the first service error; none of them rejects.

/**
 * One approval call per type (the service takes the whole id list at once),
 * types in parallel. A failed call fails every shift it named.
 */
export async function approveAll(ids: readonly string[], types: readonly ApprovalType[]): Promise<RunOutcome> {
  const results = await Promise.allSettled(
    types.map((approval_type) => approveShifts({ shift_ids: [...ids], approval_type, approved: true })),
  )
  const rejected = results.find((r): r is PromiseRejectedResult => r.status === 'rejected')
  return rejected === undefined
    ? { failed: 0, firstError: null }
    : { failed: ids.length, firstError: errorText(rejected.reason) }
}

/** Publishes each draft on its own (this occurrence only). */
export function publishEach(ids: readonly string[]): Promise<RunOutcome> {
  return runLimited(ids, BULK_CONCURRENCY, (id) => publishShift(id, 'this_only'))
}

/** Cancels each shift on its own (this occurrence only, no reason); the shifts stay as cancelled. */
export function cancelEach(ids: readonly string[]): Promise<RunOutcome> {
  return runLimited(ids, BULK_CONCURRENCY, (id) => cancelOrDeleteShift(id, 'this_only', null, 'cancel'))
}
