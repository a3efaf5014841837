import { useMemo, useState } from 'react'
import { useFrame } from './frameContext'
import { ListState } from './ListState'
import { SwapCard, type SwapAnswer } from './SwapCard'
import { SwapRequestForm } from './SwapRequestForm'
import { acceptSwap, declineSwap, fetchColleagues, fetchMyShifts, fetchSwaps, requestSwap, withdrawSwap } from './staffApi'
import { orderSwaps, swappableShifts } from './swapRules'
import { useLoad } from './useLoad'

/** How far ahead shifts can be offered for cover from the phone. */
const HANDOVER_HORIZON_MS = 28 * 24 * 60 * 60 * 1000

/** Requests to cover shifts: mine, and those asking me (or anyone). */
export function SwapsScreen() {
  const { membership } = useFrame()
  const org = membership.org_id
  const me = membership.staff_id
  const swaps = useLoad(`swaps:${org}`, () => fetchSwaps(org))
  const [asking, setAsking] = useState(false)
  const ordered = useMemo(() => (swaps.data === null ? null : orderSwaps(swaps.data, me)), [swaps.data, me])

  async function answer(id: string, a: SwapAnswer) {
    if (a === 'accept') await acceptSwap(org, id)
    else if (a === 'decline') await declineSwap(org, id)
    else await withdrawSwap(org, id)
    swaps.reload()
  }

  async function send(shiftId: string, target: string | null, note: string) {
    await requestSwap(org, shiftId, target, note)
    swaps.reload()
  }

  return (
    <section>
      <h1 className="sa-title">Swaps</h1>
      <p className="sa-muted">Ask a colleague to cover a shift; a manager approves the swap.</p>
      {asking ? (
        <AskForCover org={org} me={me} swapsLoaded={swaps.data} onSend={send} onClose={() => setAsking(false)} />
      ) : (
        <button type="button" className="sa-button primary wide" onClick={() => setAsking(true)}>
          Ask for cover
        </button>
      )}
      <ListState
        loading={swaps.loading}
        error={swaps.error}
        count={ordered === null ? null : ordered.length}
        empty="No swap requests."
      >
        <ul className="sa-list">
          {ordered?.map((swap) => (
            <SwapCard key={swap.id} swap={swap} myStaffId={me} onAnswer={(a) => answer(swap.id, a)} />
          ))}
        </ul>
      </ListState>
    </section>
  )
}

interface AskForCoverProps {
  org: string
  me: string
  swapsLoaded: Parameters<typeof swappableShifts>[1] | null
  onSend(shiftId: string, target: string | null, note: string): Promise<void>
  onClose(): void
}

/** Loads my coming shifts and the colleagues, then shows the form. */
function AskForCover({ org, me, swapsLoaded, onSend, onClose }: AskForCoverProps) {
  const [from] = useState(() => new Date())
  const shifts = useLoad(`handover:${org}`, () =>
    fetchMyShifts(org, from.toISOString(), new Date(from.getTime() + HANDOVER_HORIZON_MS).toISOString()),
  )
  // Without a colleague list from the service, only "anyone" can be asked.
  const colleagues = useLoad(`colleagues:${org}`, () => fetchColleagues(org).catch(() => null))

  if (shifts.data === null || colleagues.loading) {
    return (
      <div className="sa-card">
        {shifts.error ? <p className="sa-error">{shifts.error}</p> : <p role="status">Loading…</p>}
        <button type="button" className="sa-button" onClick={onClose}>
          Close
        </button>
      </div>
    )
  }
  return (
    <SwapRequestForm
      shifts={swappableShifts(shifts.data, swapsLoaded ?? [], me, new Date())}
      colleagues={colleagues.data}
      onSend={onSend}
      onClose={onClose}
    />
  )
}
