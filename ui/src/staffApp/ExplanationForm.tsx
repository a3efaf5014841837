import { useState, type FormEvent } from 'react'
import { ErrorLine } from './ErrorLine'
import { MISSED_REASONS } from './requestTexts'
import { failureMessage } from './staffRequest'

interface ExplanationFormProps {
  onSend(reasonCode: string, reason: string): Promise<void>
}

/** Why a shift was missed: one of the reason codes and optional words. */
export function ExplanationForm({ onSend }: ExplanationFormProps) {
  const [code, setCode] = useState('')
  const [reason, setReason] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  async function submit(e: FormEvent) {
    e.preventDefault()
    if (code === '') {
      setError('Choose what happened.')
      return
    }
    setBusy(true)
    setError(null)
    try {
      await onSend(code, reason.trim())
    } catch (err) {
      setError(failureMessage(err))
      setBusy(false)
    }
  }

  return (
    <form className="sa-form" onSubmit={submit}>
      <fieldset className="sa-reasons">
        <legend>What happened?</legend>
        {MISSED_REASONS.map((r) => (
          <label key={r.value} className="sa-radio">
            <input type="radio" name="reason" value={r.value} checked={code === r.value} onChange={() => setCode(r.value)} />
            <span>{r.label}</span>
          </label>
        ))}
      </fieldset>
      <label className="sa-field">
        <span>Anything to add (optional)</span>
        <textarea rows={2} maxLength={1000} value={reason} onChange={(e) => setReason(e.target.value)} />
      </label>
      <ErrorLine message={error} />
      <button type="submit" className="sa-button primary wide" disabled={busy}>
        {busy ? 'Sending…' : 'Send explanation'}
      </button>
    </form>
  )
}
