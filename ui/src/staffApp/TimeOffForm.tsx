import { useState, type FormEvent } from 'react'
import { ErrorLine } from './ErrorLine'
import { TIME_OFF_KINDS } from './requestTexts'
import { failureMessage } from './staffRequest'
import { timeOffProblem } from './timeOffRules'
import type { TimeOffKind, TimeOffRequest } from './types'

interface TimeOffFormProps {
  today: string
  existing: readonly TimeOffRequest[]
  onSend(kind: TimeOffKind, startDate: string, endDate: string, reason: string): Promise<void>
  onClose(): void
}

/** A request for whole days off; the input stays when sending fails. */
export function TimeOffForm({ today, existing, onSend, onClose }: TimeOffFormProps) {
  const [kind, setKind] = useState<TimeOffKind>('vacation')
  const [startDate, setStartDate] = useState(today)
  const [endDate, setEndDate] = useState(today)
  const [reason, setReason] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  async function submit(e: FormEvent) {
    e.preventDefault()
    const problem = timeOffProblem({ kind, startDate, endDate }, today, existing)
    if (problem !== null) {
      setError(problem)
      return
    }
    setBusy(true)
    setError(null)
    try {
      await onSend(kind, startDate, endDate, reason.trim())
      onClose()
    } catch (err) {
      setError(failureMessage(err))
      setBusy(false)
    }
  }

  return (
    <form className="sa-card sa-form" onSubmit={submit} noValidate>
      <h2>Request time off</h2>
      <label className="sa-field">
        <span>Kind</span>
        <select value={kind} onChange={(e) => setKind(e.target.value as TimeOffKind)}>
          {TIME_OFF_KINDS.map((k) => (
            <option key={k.value} value={k.value}>
              {k.label}
            </option>
          ))}
        </select>
      </label>
      <div className="sa-row">
        <label className="sa-field">
          <span>First day</span>
          <input
            type="date"
            min={today}
            value={startDate}
            onChange={(e) => {
              const next = e.target.value
              setStartDate(next)
              if (endDate < next) setEndDate(next)
            }}
          />
        </label>
        <label className="sa-field">
          <span>Last day</span>
          <input type="date" min={startDate || today} value={endDate} onChange={(e) => setEndDate(e.target.value)} />
        </label>
      </div>
      <label className="sa-field">
        <span>Reason (optional)</span>
        <textarea rows={2} maxLength={1000} value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <ErrorLine message={error} />
      <div className="sa-actions">
        <button type="button" className="sa-button" disabled={busy} onClick={onClose}>
          Cancel
        </button>
        <button type="submit" className="sa-button primary" disabled={busy}>
          {busy ? 'Sending…' : 'Send request'}
        </button>
      </div>
    </form>
  )
}
