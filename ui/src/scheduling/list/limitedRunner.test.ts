import { describe, expect, it } from 'vitest'
import { runLimited } from './limitedRunner'

/** A task whose calls finish only when the test releases them, recording how many ran at once. */
function gatedTask(failing: ReadonlySet<number> = new Set()) {
  let inFlight = 0
  let peak = 0
  const started: number[] = []
  const pending: Array<() => void> = []
  const task = (item: number) => {
    started.push(item)
    inFlight++
    peak = Math.max(peak, inFlight)
    return new Promise<void>((resolve, reject) => {
      pending.push(() => {
        inFlight--
        if (failing.has(item)) reject(new Error(`shift ${item} refused`))
        else resolve()
      })
    })
  }
  const releaseAll = async () => {
    while (pending.length > 0) {
      pending.splice(0).forEach((release) => release())
      await new Promise((r) => setTimeout(r, 0))
    }
  }
  return { task, started, releaseAll, peak: () => peak }
}

describe('runLimited', () => {
  it.each([
    { items: 0, limit: 6, peak: 0 },
    { items: 1, limit: 6, peak: 1 },
    { items: 5, limit: 6, peak: 5 },
    { items: 1000, limit: 6, peak: 6 },
    { items: 10, limit: 1, peak: 1 },
  ])('$items items with limit $limit keep at most $peak in flight', async ({ items, limit, peak }) => {
    const gate = gatedTask()
    const run = runLimited(
      Array.from({ length: items }, (_, i) => i),
      limit,
      gate.task,
    )
    await gate.releaseAll()
    expect(await run).toEqual({ failed: 0, firstError: null })
    expect(gate.peak()).toBe(peak)
    expect(gate.started).toHaveLength(items)
  })

  it('attempts every item after failures and reports the earliest failure in input order', async () => {
    const gate = gatedTask(new Set([3, 7, 8]))
    const run = runLimited([9, 8, 1, 2, 7, 3], 2, gate.task)
    await gate.releaseAll()
    expect(await run).toEqual({ failed: 3, firstError: 'shift 8 refused' })
    expect([...gate.started].sort()).toEqual([1, 2, 3, 7, 8, 9])
  })

  it('counts a task that throws before returning a promise as failed', async () => {
    const outcome = await runLimited(['a', 'b'], 6, (item) => {
      if (item === 'b') throw new Error('no')
      return Promise.resolve()
    })
    expect(outcome).toEqual({ failed: 1, firstError: 'no' })
  })
})
