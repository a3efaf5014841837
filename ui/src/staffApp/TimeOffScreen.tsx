import { useMemo, useState } from 'react'
import { deviceZone } from '../frame/timeZones/zoneNames'
import { dateInZone } from './dates'
import { useFrame } from './frameContext'
import { ListState } from './ListState'
import { fetchTimeOff, requestTimeOff, withdrawTimeOff } from './staffApi'
import { TimeOffCard } from './TimeOffCard'
import { TimeOffForm } from './TimeOffForm'
import { canWithdrawTimeOff } from './timeOffRules'
import type { TimeOffKind } from './types'
import { useLoad } from './useLoad'
import { useNow } from './useNow'

/** My time-off requests, a form for a new one, and withdrawing. */
export function TimeOffScreen() {
  const { membership, settings } = useFrame()
  const org = membership.org_id
  const requests = useLoad(`time-off:${org}`, () => fetchTimeOff(org))
  const [asking, setAsking] = useState(false)
  // Days are the organisation's; the phone's zone stands in until its zone is known.
  const today = dateInZone(useNow(), settings?.timezone ?? deviceZone())
  const sorted = useMemo(
    () => (requests.data === null ? null : [...requests.data].sort((a, b) => b.start_date.localeCompare(a.start_date))),
    [requests.data],
  )

  if (settings?.mobile_time_off_enabled === false) {
    return (
      <section>
        <h1 className="sa-title">Time off</h1>
        <p className="sa-empty">Your organisation takes time-off requests outside this app.</p>
      </section>
    )
  }

  async function send(kind: TimeOffKind, start: string, end: string, reason: string) {
    await requestTimeOff(org, kind, start, end, reason)
    requests.reload()
  }

  async function withdraw(id: string) {
    await withdrawTimeOff(org, id)
    requests.reload()
  }

  return (
    <section>
      <h1 className="sa-title">Time off</h1>
      {asking ? (
        <TimeOffForm today={today} existing={requests.data ?? []} onSend={send} onClose={() => setAsking(false)} />
      ) : (
        <button type="button" className="sa-button primary wide" onClick={() => setAsking(true)}>
          Request time off
        </button>
      )}
      <ListState
        loading={requests.loading}
        error={requests.error}
        count={sorted === null ? null : sorted.length}
        empty="You have no time-off requests."
      >
        <ul className="sa-list">
          {sorted?.map((r) => (
            <TimeOffCard
              key={r.id}
              request={r}
              canWithdraw={canWithdrawTimeOff(r, today)}
              onWithdraw={() => withdraw(r.id)}
            />
          ))}
        </ul>
      </ListState>
    </section>
  )
}
