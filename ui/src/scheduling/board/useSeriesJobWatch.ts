import { useCallback, useEffect, useRef, useState } from 'react'
import { createSeriesJobWatcher, type SeriesJobWatcher, type SeriesJobWatchState } from './seriesJobWatch'

/**
 * The page's series job watch: `watch` is the `onSeriesQueued` callback handed
 * to the editor and the assistant. Every poll calls the latest `reload`;
 * leaving the page stops all watches.
 */
export function useSeriesJobWatch(reload: () => void): {
  watch: (jobId: string) => void
  state: SeriesJobWatchState
} {
  const [state, setState] = useState<SeriesJobWatchState>({ watching: 0, lastOk: null })
  const reloadRef = useRef(reload)
  reloadRef.current = reload
  const watcher = useRef<SeriesJobWatcher | null>(null)

  useEffect(() => {
    const created = createSeriesJobWatcher({ reload: () => reloadRef.current(), onChange: setState })
    watcher.current = created
    return () => {
      created.stop()
      watcher.current = null
    }
  }, [])

  const watch = useCallback((jobId: string) => watcher.current?.watch(jobId), [])
  return { watch, state }
}
