import { useState } from 'react'
import { shiftWhen } from './dates'
import { ErrorLine } from './ErrorLine'
import { Pill } from './Pill'
import { canClaim, canWithdrawClaim, claimStatusHint, claimStatusText } from './requestTexts'
import { ShiftPlace } from './ShiftPlace'
import { failureMessage } from './staffRequest'
import type { OpenShift } from './types'

interface OpenShiftCardProps {
  shift: OpenShift
  /** The caller's claim id on this shift when known (from the list or from this visit). */
  claimId: string | null
  onClaim(note: string): Promise<void>
  onWithdraw(claimId: string): Promise<void>
}

export function OpenShiftCard({ shift, claimId, onClaim, onWithdraw }: OpenShiftCardProps) {
  const [open, setOpen] = useState(false)
  const [note, setNote] = useState('')
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const status = claimStatusText(shift.my_claim_status)
  const hint = claimStatusHint(shift.my_claim_status)

  async function act(run: () => Promise<void>, after?: () => void) {
    setBusy(true)
    setError(null)
    try {
      await run()
      after?.()
    } catch (e) {
      setError(failureMessage(e))
    } finally {
      setBusy(false)
    }
  }

  return (
    <li className="sa-card">
      <div className="sa-card-top">
        <strong className="sa-time">{shiftWhen(shift.start_at, shift.end_at, shift.timezone)}</strong>
        {status && <Pill status={status} />}
      </div>
      <ShiftPlace
        locationName={shift.location?.name ?? null}
        address={shift.location?.address ?? null}
        clientName={shift.client_name}
        serviceName={shift.service_type_name}
      />
      {(shift.outside_availability || shift.would_exceed_weekly_limit) && (
        <p className="sa-flags">
          {shift.outside_availability && <span className="sa-pill tone-pending">Outside availability</span>}
          {shift.would_exceed_weekly_limit && <span className="sa-pill tone-bad">Overtime risk</span>}
        </p>
      )}
      {hint && <p className="sa-muted">{hint}</p>}
      {canClaim(shift.my_claim_status) && !open && (
        <button type="button" className="sa-button primary" onClick={() => setOpen(true)}>
          Claim this shift
        </button>
      )}
      {canClaim(shift.my_claim_status) && open && (
        <div className="sa-form">
          <label className="sa-field">
            <span>Note (optional)</span>
            <textarea rows={2} maxLength={1000} value={note} onChange={(e) => setNote(e.target.value)} />
          </label>
          <div className="sa-actions">
            <button type="button" className="sa-button" disabled={busy} onClick={() => setOpen(false)}>
              Cancel
            </button>
            <button
              type="button"
              className="sa-button primary"
              disabled={busy}
              onClick={() => void act(() => onClaim(note.trim()), () => setOpen(false))}
            >
              {busy ? 'Sending…' : 'Send claim'}
            </button>
          </div>
        </div>
      )}
      {canWithdrawClaim(shift.my_claim_status) && claimId !== null && (
        <button type="button" className="sa-button" disabled={busy} onClick={() => void act(() => onWithdraw(claimId))}>
          {busy ? 'Withdrawing…' : 'Withdraw claim'}
        </button>
      )}
      <ErrorLine message={error} />
    </li>
  )
}
