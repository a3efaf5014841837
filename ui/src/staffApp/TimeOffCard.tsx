import { useState } from 'react'
import { dateRangeLabel } from './dates'
import { ErrorLine } from './ErrorLine'
import { Pill } from './Pill'
import { timeOffKindLabel, timeOffStatusText } from './requestTexts'
import { failureMessage } from './staffRequest'
import type { TimeOffRequest } from './types'

interface TimeOffCardProps {
  request: TimeOffRequest
  canWithdraw: boolean
  onWithdraw(): Promise<void>
}

export function TimeOffCard({ request, canWithdraw, onWithdraw }: TimeOffCardProps) {
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  async function withdraw() {
    setBusy(true)
    setError(null)
    try {
      await onWithdraw()
    } catch (e) {
      setError(failureMessage(e))
      setBusy(false)
    }
  }

  return (
    <li className="sa-card">
      <div className="sa-card-top">
        <strong>{dateRangeLabel(request.start_date, request.end_date)}</strong>
        <Pill status={timeOffStatusText(request.status)} />
      </div>
      <p className="sa-muted">{timeOffKindLabel(request.kind)}</p>
      {request.reason ? <p className="sa-note">“{request.reason}”</p> : null}
      {canWithdraw && (
        <button type="button" className="sa-button" disabled={busy} onClick={() => void withdraw()}>
          {busy ? 'Withdrawing…' : 'Withdraw'}
        </button>
      )}
      <ErrorLine message={error} />
    </li>
  )
}
