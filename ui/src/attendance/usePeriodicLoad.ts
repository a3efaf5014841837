import { useCallback, useEffect, useRef, useState } from 'react'

/** Both attendance screens reload every minute while open. */
export const RELOAD_INTERVAL_MS = 60_000

export interface PeriodicLoad {
  /** A load is running (the refresh button spins). */
  loading: boolean
  /** Time value of the last successful load; null before the first. */
  loadedAt: number | null
  reload(): void
}

/**
 * Runs `fetch` at once, every minute and on `reload`, and hands each result
 * to `apply`. A new `fetch` (say, another filter) loads at once and restarts
 * the minute. Only the latest load may write: an older reply arriving late is
 * dropped. A failed load is logged under `what` and leaves the shown data.
 */
export function usePeriodicLoad<T>(fetch: () => Promise<T>, apply: (value: T) => void, what: string): PeriodicLoad {
  const [loading, setLoading] = useState(true)
  const [loadedAt, setLoadedAt] = useState<number | null>(null)
  const seq = useRef(0)
  const applyRef = useRef(apply)
  applyRef.current = apply

  const reload = useCallback(() => {
    const mine = ++seq.current
    setLoading(true)
    fetch()
      .then((value) => {
        if (mine !== seq.current) return
        applyRef.current(value)
        setLoadedAt(Date.now())
      })
      .catch((e: unknown) => {
        if (mine === seq.current) console.error(`${what} could not be loaded`, e)
      })
      .finally(() => {
        if (mine === seq.current) setLoading(false)
      })
  }, [fetch, what])

  useEffect(() => {
    reload()
    const timer = setInterval(reload, RELOAD_INTERVAL_MS)
    return () => {
      clearInterval(timer)
      // Replies of this fetch no longer belong to the page.
      seq.current++
    }
  }, [reload])

  return { loading, loadedAt, reload }
}

/**
 * The clock the relative texts are measured against: ticks every
 * `intervalMs` and is never earlier than `floor` (the last load), so a fresh
 * load never reads as being in the future.
 */
export function useNow(floor: number | null, intervalMs = 15_000): number {
  const [now, setNow] = useState(() => Date.now())
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), intervalMs)
    return () => clearInterval(timer)
  }, [intervalMs])
  return Math.max(now, floor ?? 0)
}
