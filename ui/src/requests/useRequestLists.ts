import { useCallback, useEffect, useRef, useState } from 'react'
import { useSession } from '../frame/session/sessionStore'
import { listClaims, listSwapRequests, listTimeOff, type ClaimRow, type SwapRequest, type TimeOffRequest } from './api'

export interface RequestLists {
  swaps: SwapRequest[]
  claims: ClaimRow[]
  timeOff: TimeOffRequest[]
  /** Until the first load has ended, whatever its outcome. */
  loading: boolean
  /** A later load is running; the lists stay shown meanwhile. */
  refreshing: boolean
  /** Re-reads all three lists; resolves when they have been read (or failed). */
  reload(): Promise<void>
  /** Sets one swap's status in place, after a decision the service accepted. */
  setSwapStatus(id: string, status: string): void
}

/**
 * The three lists of the requests page, read together when the page opens
 * and on every reload. A list that fails to load keeps its previous rows
 * (the failure is only logged); only the latest load may write, so an older
 * reply arriving late is dropped.
 */
export function useRequestLists(): RequestLists {
  const orgId = useSession((s) => s.orgId)
  const [swaps, setSwaps] = useState<SwapRequest[]>([])
  const [claims, setClaims] = useState<ClaimRow[]>([])
  const [timeOff, setTimeOff] = useState<TimeOffRequest[]>([])
  const [loading, setLoading] = useState(true)
  const [running, setRunning] = useState(0)
  const loadSeq = useRef(0)

  const reload = useCallback(async () => {
    if (orgId === null) {
      setLoading(false)
      return
    }
    const seq = ++loadSeq.current
    const latest = () => seq === loadSeq.current
    setRunning((n) => n + 1)
    const [s, c, t] = await Promise.allSettled([listSwapRequests(), listClaims(), listTimeOff()])
    setRunning((n) => n - 1)
    if (!latest()) return
    if (s.status === 'fulfilled') setSwaps(s.value)
    else console.error('Swap requests could not be loaded', s.reason)
    if (c.status === 'fulfilled') setClaims(c.value)
    else console.error('Open-shift claims could not be loaded', c.reason)
    if (t.status === 'fulfilled') setTimeOff(t.value)
    else console.error('Time-off requests could not be loaded', t.reason)
    setLoading(false)
  }, [orgId])

  useEffect(() => {
    void reload()
  }, [reload])

  const setSwapStatus = useCallback((id: string, status: string) => {
    setSwaps((rows) => rows.map((r) => (r.id === id ? { ...r, status } : r)))
  }, [])

  return { swaps, claims, timeOff, loading, refreshing: !loading && running > 0, reload, setSwapStatus }
}
