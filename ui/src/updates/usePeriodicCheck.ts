import { useEffect, useRef } from 'react'

/** 360 minutes between update checks while the component stays shown. */
export const UPDATE_CHECK_INTERVAL_MS = 360 * 60 * 1000

/** Runs `check` once when mounted and then every `intervalMs` until unmounted. */
export function usePeriodicCheck(check: () => void, intervalMs: number): void {
  const latest = useRef(check)
  latest.current = check
  useEffect(() => {
    latest.current()
    const timer = setInterval(() => latest.current(), intervalMs)
    return () => clearInterval(timer)
  }, [intervalMs])
}
