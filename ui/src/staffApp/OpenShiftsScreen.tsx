import { useState } from 'react'
import { useFrame } from './frameContext'
import { ListState } from './ListState'
import { OpenShiftCard } from './OpenShiftCard'
import { claimShift, fetchOpenShifts, withdrawClaim } from './staffApi'
import { useLoad } from './useLoad'

/** Open shifts the caller may claim, with the advisory flags and their own claim. */
export function OpenShiftsScreen() {
  const { membership } = useFrame()
  const org = membership.org_id
  const shifts = useLoad(`open:${org}`, () => fetchOpenShifts(org))
  // Claims made during this visit, for services whose list does not carry the claim id.
  const [madeClaims, setMadeClaims] = useState<Record<string, string>>({})

  // Failures reach the card, which shows them beside its buttons.
  async function claim(shiftId: string, note: string) {
    const made = await claimShift(org, shiftId, note)
    setMadeClaims((m) => ({ ...m, [shiftId]: made.id }))
    shifts.reload()
  }

  async function withdraw(claimId: string) {
    await withdrawClaim(org, claimId)
    shifts.reload()
  }

  const list = shifts.data === null ? null : [...shifts.data].sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at))
  return (
    <section>
      <h1 className="sa-title">Open shifts</h1>
      <p className="sa-muted">Ask to take a shift; your claim's status shows on it.</p>
      <ListState
        loading={shifts.loading}
        error={shifts.error}
        count={list === null ? null : list.length}
        empty="No open shifts right now."
      >
        <ul className="sa-list">
          {list?.map((shift) => (
            <OpenShiftCard
              key={shift.id}
              shift={shift}
              claimId={shift.my_claim_id ?? madeClaims[shift.id] ?? null}
              onClaim={(note) => claim(shift.id, note)}
              onWithdraw={withdraw}
            />
          ))}
        </ul>
      </ListState>
    </section>
  )
}
