import { getJob } from '../api'
import type { BackgroundJob } from '../types'

// Watches the background jobs that generate a new series' occurrences. Each job
// is polled every 2 seconds, and every poll reloads the page so occurrences
// appear as they are made. A status other than `running` ends the watch with a
// result; a watch still running after 120 seconds ends silently. A result is
// shown for 6 seconds (a newer one restarts that time).

export const POLL_INTERVAL_MS = 2_000
export const WATCH_LIMIT_MS = 120_000
export const RESULT_SHOWN_MS = 6_000

export interface SeriesJobWatchState {
  /** Jobs still being watched. */
  watching: number
  /** Last finished job's outcome while it is shown: true for `completed`; null when nothing is shown. */
  lastOk: boolean | null
}

export interface SeriesJobWatchOptions {
  /** Reloads the page's data; its failures are the caller's to log. */
  reload: () => void
  onChange: (state: SeriesJobWatchState) => void
  readJob?: (jobId: string) => Promise<BackgroundJob>
  now?: () => number
}

export interface SeriesJobWatcher {
  /** Starts watching a job; clears any shown result. */
  watch: (jobId: string) => void
  /** Ends every watch and the result timer; nothing is reported afterwards. */
  stop: () => void
}

export function createSeriesJobWatcher({
  reload,
  onChange,
  readJob = getJob,
  now = Date.now,
}: SeriesJobWatchOptions): SeriesJobWatcher {
  let state: SeriesJobWatchState = { watching: 0, lastOk: null }
  let stopped = false
  let hideTimer: ReturnType<typeof setTimeout> | undefined
  const pollTimers = new Set<ReturnType<typeof setInterval>>()

  const publish = (next: SeriesJobWatchState) => {
    state = next
    onChange(state)
  }

  const watch = (jobId: string) => {
    if (stopped) return
    clearTimeout(hideTimer)
    publish({ watching: state.watching + 1, lastOk: null })
    const began = now()
    let reading = false
    let finished = false

    const finish = (ok: boolean | null) => {
      finished = true
      clearInterval(timer)
      pollTimers.delete(timer)
      if (ok === null) {
        publish({ ...state, watching: state.watching - 1 })
        return
      }
      publish({ watching: state.watching - 1, lastOk: ok })
      clearTimeout(hideTimer)
      hideTimer = setTimeout(() => publish({ ...state, lastOk: null }), RESULT_SHOWN_MS)
    }

    const tick = async () => {
      // A read slower than the interval is not overlapped by another one.
      if (reading) return
      reading = true
      const status = await readJob(jobId).then(
        (job) => job.status,
        () => null,
      )
      reading = false
      if (stopped || finished) return
      reload()
      if (status !== null && status !== 'running') finish(status === 'completed')
      else if (now() - began > WATCH_LIMIT_MS) finish(null)
    }

    const timer = setInterval(() => void tick(), POLL_INTERVAL_MS)
    pollTimers.add(timer)
  }

  const stop = () => {
    stopped = true
    for (const timer of pollTimers) clearInterval(timer)
    pollTimers.clear()
    clearTimeout(hideTimer)
  }

  return { watch, stop }
}

export type SeriesJobNotice = { tone: 'busy' | 'ok' | 'failed'; text: string }

/** The notices at the bottom right: the running one while any job is watched, then the last result. */
export function seriesJobNotices(state: SeriesJobWatchState): SeriesJobNotice[] {
  const notices: SeriesJobNotice[] = []
  if (state.watching > 0) notices.push({ tone: 'busy', text: 'Creating recurring shifts…' })
  if (state.lastOk === true) notices.push({ tone: 'ok', text: 'Recurring shifts created' })
  if (state.lastOk === false) notices.push({ tone: 'failed', text: "Couldn't create recurring shifts — check notifications" })
  return notices
}
