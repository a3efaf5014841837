import { useState, type FormEvent } from 'react'
import { shiftWhen } from './dates'
import { ErrorLine } from './ErrorLine'
import { failureMessage } from './staffRequest'
import type { Colleague, MyShift } from './types'

interface SwapRequestFormProps {
  shifts: MyShift[]
  /** Null when the service offers no list: then only "anyone" can be asked. */
  colleagues: Colleague[] | null
  onSend(shiftId: string, targetStaffId: string | null, note: string): Promise<void>
  onClose(): void
}

const ANYONE = ''

/** Hand one of my coming shifts to a named colleague or to anyone who takes it. */
export function SwapRequestForm({ shifts, colleagues, onSend, onClose }: SwapRequestFormProps) {
  const [shiftId, setShiftId] = useState(shifts[0]?.id ?? '')
  const [target, setTarget] = useState(ANYONE)
  const [note, setNote] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  async function submit(e: FormEvent) {
    e.preventDefault()
    if (shiftId === '') {
      setError('Choose the shift to hand over.')
      return
    }
    setBusy(true)
    setError(null)
    try {
      await onSend(shiftId, target === ANYONE ? null : target, note.trim())
      onClose()
    } catch (err) {
      setError(failureMessage(err))
      setBusy(false)
    }
  }

  if (shifts.length === 0) {
    return (
      <div className="sa-card">
        <p>You have no coming shifts to hand over.</p>
        <button type="button" className="sa-button" onClick={onClose}>
          Close
        </button>
      </div>
    )
  }

  return (
    <form className="sa-card sa-form" onSubmit={submit}>
      <h2>Ask for cover</h2>
      <label className="sa-field">
        <span>Shift</span>
        <select value={shiftId} onChange={(e) => setShiftId(e.target.value)}>
          {shifts.map((s) => (
            <option key={s.id} value={s.id}>
              {shiftWhen(s.start_at, s.end_at, s.timezone)}
              {s.location ? ` · ${s.location.name}` : ''}
            </option>
          ))}
        </select>
      </label>
      <label className="sa-field">
        <span>Who should cover</span>
        <select value={target} onChange={(e) => setTarget(e.target.value)}>
          <option value={ANYONE}>Anyone who can take it</option>
          {colleagues?.map((c) => (
            <option key={c.staff_id} value={c.staff_id}>
              {c.full_name}
            </option>
          ))}
        </select>
      </label>
      <label className="sa-field">
        <span>Note (optional)</span>
        <textarea rows={2} maxLength={1000} value={note} onChange={(e) => setNote(e.target.value)} />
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
