// Runs one async task per item with a bounded number in flight, so a bulk
// action over thousands of shifts never opens thousands of requests at once.
// Every item is attempted; a failure does not stop the others.

/** Per-shift bulk calls keep at most this many requests open. */
export const BULK_CONCURRENCY = 6

export interface RunOutcome {
  /** Items whose task rejected. */
  failed: number
  /** Message of the earliest failing item in input order; null when none failed. */
  firstError: string | null
}

export async function runLimited<T>(
  items: readonly T[],
  limit: number,
  task: (item: T) => Promise<unknown>,
): Promise<RunOutcome> {
  const errors: (string | null)[] = new Array<string | null>(items.length).fill(null)
  let failed = 0
  let next = 0
  const worker = async () => {
    while (next < items.length) {
      const index = next++
      try {
        await task(items[index] as T)
      } catch (error) {
        failed++
        errors[index] = errorText(error)
      }
    }
  }
  const workers = Array.from({ length: Math.max(1, Math.min(limit, items.length)) }, worker)
  await Promise.all(workers)
  return { failed, firstError: errors.find((e) => e !== null) ?? null }
}

/** The service's message for a ServiceError or any Error; a fallback for anything else. */
export function errorText(error: unknown): string {
  return error instanceof Error && error.message !== '' ? error.message : 'Request failed'
}
