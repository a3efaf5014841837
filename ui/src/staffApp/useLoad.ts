import { useCallback, useEffect, useRef, useState } from 'react'
import { failureMessage } from './staffRequest'

export interface Loaded<T> {
  data: T | null
  /** The service's words for the last failed load; the previous data stays. */
  error: string | null
  loading: boolean
  reload(): void
}

/** Loads on mount and whenever `key` changes; a load that finishes late never overwrites a newer one. */
export function useLoad<T>(key: string, load: () => Promise<T>): Loaded<T> {
  const [data, setData] = useState<T | null>(null)
  const [error, setError] = useState<string | null>(null)
  const [loading, setLoading] = useState(true)
  const [round, setRound] = useState(0)
  const latest = useRef(0)
  const loader = useRef(load)
  loader.current = load

  useEffect(() => {
    const ticket = ++latest.current
    setLoading(true)
    loader
      .current()
      .then((value) => {
        if (ticket !== latest.current) return
        setData(value)
        setError(null)
      })
      .catch((e: unknown) => {
        if (ticket === latest.current) setError(failureMessage(e))
      })
      .finally(() => {
        if (ticket === latest.current) setLoading(false)
      })
  }, [key, round])

  const reload = useCallback(() => setRound((r) => r + 1), [])
  return { data, error, loading, reload }
}
