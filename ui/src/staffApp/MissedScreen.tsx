import { useFrame } from './frameContext'
import { ListState } from './ListState'
import { MissedShiftCard } from './MissedShiftCard'
import { explainMissedShift, fetchMissedShifts } from './staffApi'
import { useLoad } from './useLoad'

/** Shifts flagged as missed, newest first, each explainable once. */
export function MissedScreen() {
  const { membership } = useFrame()
  const org = membership.org_id
  const flags = useLoad(`missed:${org}`, () => fetchMissedShifts(org))
  const sorted = flags.data === null ? null : [...flags.data].sort((a, b) => Date.parse(b.start_at) - Date.parse(a.start_at))

  async function explain(id: string, code: string, reason: string) {
    await explainMissedShift(org, id, code, reason)
    flags.reload()
  }

  return (
    <section>
      <h1 className="sa-title">Missed shifts</h1>
      <p className="sa-muted">Shifts recorded with no clock-in. Tell your manager what happened.</p>
      <ListState
        loading={flags.loading}
        error={flags.error}
        count={sorted === null ? null : sorted.length}
        empty="No missed shifts. Well done."
      >
        <ul className="sa-list">
          {sorted?.map((flag) => (
            <MissedShiftCard key={flag.id} flag={flag} onExplain={(code, reason) => explain(flag.id, code, reason)} />
          ))}
        </ul>
      </ListState>
    </section>
  )
}
