import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { BackgroundJob } from '../types'
import { createSeriesJobWatcher, seriesJobNotices, type SeriesJobWatchState } from './seriesJobWatch'

type Answer = string | Error

/** A watcher whose job reads answer from per-job queues; the last answer repeats. */
function setUp(answers: Record<string, Answer[]>) {
  const reload = vi.fn()
  const states: SeriesJobWatchState[] = []
  const readJob = vi.fn(async (jobId: string): Promise<BackgroundJob> => {
    const queue = answers[jobId] ?? []
    const answer = queue.length > 1 ? queue.shift() : queue[0]
    if (answer === undefined || answer instanceof Error) throw answer ?? new Error('no answer')
    return { status: answer }
  })
  const watcher = createSeriesJobWatcher({ reload, readJob, onChange: (state) => states.push(state) })
  const last = () => states.at(-1)
  return { watcher, reload, readJob, last }
}

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

describe('series job watch', () => {
  it.each([
    ['completed', true],
    ['failed', false],
    ['cancelled', false],
  ])('polls every 2 s, reloading each time, until the status is %s', async (status, ok) => {
    const { watcher, reload, readJob, last } = setUp({ j1: ['running', 'running', status] })
    watcher.watch('j1')
    expect(last()).toEqual({ watching: 1, lastOk: null })
    await vi.advanceTimersByTimeAsync(1_999)
    expect(readJob).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(4_001)
    expect(readJob).toHaveBeenCalledTimes(3)
    expect(reload).toHaveBeenCalledTimes(3)
    expect(last()).toEqual({ watching: 0, lastOk: ok })
    // Finished: no more polls; the result goes after 6 s.
    await vi.advanceTimersByTimeAsync(5_999)
    expect(readJob).toHaveBeenCalledTimes(3)
    expect(last()).toEqual({ watching: 0, lastOk: ok })
    await vi.advanceTimersByTimeAsync(1)
    expect(last()).toEqual({ watching: 0, lastOk: null })
  })

  it.each([
    ['a status that cannot be read', [new Error('offline')]],
    ['a job that keeps running', ['running']],
  ])('%s keeps the watch until 120 s have passed, then ends it silently', async (_, answers) => {
    const { watcher, reload, last } = setUp({ j1: answers })
    watcher.watch('j1')
    await vi.advanceTimersByTimeAsync(120_000)
    expect(last()).toEqual({ watching: 1, lastOk: null })
    await vi.advanceTimersByTimeAsync(2_000)
    expect(last()).toEqual({ watching: 0, lastOk: null })
    expect(reload).toHaveBeenCalledTimes(61)
    await vi.advanceTimersByTimeAsync(10_000)
    expect(reload).toHaveBeenCalledTimes(61)
  })

  it('a read answered after an unreadable one still finishes the watch', async () => {
    const { watcher, last } = setUp({ j1: [new Error('offline'), 'completed'] })
    watcher.watch('j1')
    await vi.advanceTimersByTimeAsync(4_000)
    expect(last()).toEqual({ watching: 0, lastOk: true })
  })

  it('counts several jobs; a new watch clears the shown result; a newer result restarts its 6 s', async () => {
    const { watcher, last } = setUp({
      a: ['completed'],
      b: ['running', 'running', 'failed'],
      c: ['running', 'running', 'running', 'completed'],
    })
    watcher.watch('a')
    watcher.watch('b')
    expect(last()).toEqual({ watching: 2, lastOk: null })
    await vi.advanceTimersByTimeAsync(2_000)
    expect(last()).toEqual({ watching: 1, lastOk: true })
    expect(seriesJobNotices(last() as SeriesJobWatchState).map((n) => n.text)).toEqual([
      'Creating recurring shifts…',
      'Recurring shifts created',
    ])
    watcher.watch('c') // at 2 s
    expect(last()).toEqual({ watching: 2, lastOk: null })
    await vi.advanceTimersByTimeAsync(4_000) // b fails at 6 s
    expect(last()).toEqual({ watching: 1, lastOk: false })
    await vi.advanceTimersByTimeAsync(4_000) // c completes at 10 s
    expect(last()).toEqual({ watching: 0, lastOk: true })
    await vi.advanceTimersByTimeAsync(5_999) // b's 6 s would have ended at 12 s
    expect(last()).toEqual({ watching: 0, lastOk: true })
    await vi.advanceTimersByTimeAsync(1)
    expect(last()).toEqual({ watching: 0, lastOk: null })
  })

  it('a read slower than the interval is not overlapped', async () => {
    const reload = vi.fn()
    let answer: (job: BackgroundJob) => void = () => {}
    const readJob = vi.fn(() => new Promise<BackgroundJob>((resolve) => (answer = resolve)))
    const watcher = createSeriesJobWatcher({ reload, readJob, onChange: () => {} })
    watcher.watch('j1')
    await vi.advanceTimersByTimeAsync(7_000)
    expect(readJob).toHaveBeenCalledTimes(1)
    answer({ status: 'running' })
    await vi.advanceTimersByTimeAsync(1_000)
    expect(reload).toHaveBeenCalledTimes(1)
    expect(readJob).toHaveBeenCalledTimes(2)
  })

  it('stop ends every watch and reports nothing more', async () => {
    const { watcher, reload, readJob, last } = setUp({ a: ['running'], b: ['completed'] })
    watcher.watch('a')
    watcher.watch('b')
    const before = last()
    watcher.stop()
    await vi.advanceTimersByTimeAsync(130_000)
    expect(readJob).not.toHaveBeenCalled()
    expect(reload).not.toHaveBeenCalled()
    expect(last()).toBe(before)
    watcher.watch('c')
    expect(last()).toBe(before)
  })
})

describe('series job notices', () => {
  it.each([
    [{ watching: 0, lastOk: null }, []],
    [{ watching: 2, lastOk: null }, ['busy Creating recurring shifts…']],
    [{ watching: 0, lastOk: true }, ['ok Recurring shifts created']],
    [{ watching: 0, lastOk: false }, ["failed Couldn't create recurring shifts — check notifications"]],
  ])('%j', (state, expected) => {
    expect(seriesJobNotices(state).map((n) => `${n.tone} ${n.text}`)).toEqual(expected)
  })
})
