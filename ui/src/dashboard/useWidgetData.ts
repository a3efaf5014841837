import { useEffect, useState } from 'react'

export interface WidgetData<T> {
  /** Null while loading, after a failure, and without a request. */
  data: T | null
  loading: boolean
}

/**
 * Runs `load` when the widget is shown and again whenever `key` (its inputs)
 * changes. The answers of earlier requests are dropped, and a failure is
 * logged and treated as no data. A null `load` asks for nothing.
 */
export function useWidgetData<T>(load: (() => Promise<T>) | null, key: string): WidgetData<T> {
  const [state, setState] = useState<{ key: string; data: T | null; done: boolean }>({ key: '', data: null, done: false })

  useEffect(() => {
    if (load === null) return
    let current = true
    load().then(
      (data) => {
        if (current) setState({ key, data, done: true })
      },
      (error: unknown) => {
        if (!current) return
        console.error('Dashboard widget could not be loaded', error)
        setState({ key, data: null, done: true })
      },
    )
    return () => {
      current = false
    }
    // `key` stands for everything `load` reads.
  }, [key])

  if (load === null) return { data: null, loading: false }
  const answered = state.key === key && state.done
  return { data: answered ? state.data : null, loading: !answered }
}
