import { useState } from 'react'
import { AlertBox } from '../shared/AlertBox'
import { BusyButton } from '../shared/BusyButton'
import { Modal } from '../shared/Modal'
import { serviceMessage } from '../shared/serviceMessage'
import { resolveMissedShift, type MissedShift, type Outcome } from './api'
import { initialOutcome, OUTCOME_OPTIONS, reasonLabel, shiftWhen } from './attendanceRules'

interface MissedShiftDialogProps {
  missed: MissedShift
  onClose(): void
  /** After a recorded outcome; the host closes the dialog and reloads. */
  onSaved(): void
}

const SAVE_FALLBACK = "Couldn't save the outcome."

/** Records (or changes) the outcome of one missed shift, with an optional note. */
export function MissedShiftDialog({ missed, onClose, onSaved }: MissedShiftDialogProps) {
  const [outcome, setOutcome] = useState<Outcome | null>(() => initialOutcome(missed.resolution))
  const [note, setNote] = useState(missed.resolution_note ?? '')
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  const save = async () => {
    if (outcome === null) return
    setSaving(true)
    setError(null)
    try {
      await resolveMissedShift(missed.id, outcome, note)
      onSaved()
    } catch (e) {
      console.error('Missed-shift outcome could not be saved', e)
      setError(serviceMessage(e, SAVE_FALLBACK))
      setSaving(false)
    }
  }

  return (
    <Modal
      title="Missed shift"
      subtitle={`${missed.staff_name} · ${shiftWhen(missed)}`}
      onClose={onClose}
      footer={
        <>
          <button type="button" className="button" onClick={onClose}>
            Cancel
          </button>
          <BusyButton
            type="button"
            className="button primary"
            busy={saving}
            label="Save outcome"
            busyLabel="Saving…"
            disabled={outcome === null}
            onClick={() => void save()}
          />
        </>
      }
    >
      <div className="missed-dialog">
        {missed.staff_responded_at !== null && (
          <div className="missed-explanation" role="group" aria-label="Their explanation">
            <div className="missed-explanation-title">Their explanation</div>
            <div>{reasonLabel(missed.staff_reason_code)}</div>
            {missed.staff_reason ? <div className="text-muted">{missed.staff_reason}</div> : null}
          </div>
        )}

        <div className="outcome-options" role="group" aria-label="Outcome">
          {OUTCOME_OPTIONS.map((option) => (
            <button
              key={option.key}
              type="button"
              className={option.key === outcome ? 'outcome-option on' : 'outcome-option'}
              aria-pressed={option.key === outcome}
              onClick={() => setOutcome(option.key)}
            >
              <span className="outcome-option-label">{option.label}</span>
              <span className="outcome-option-hint">{option.hint}</span>
            </button>
          ))}
        </div>

        <div className="field">
          <label htmlFor="missed-note">Note (optional)</label>
          <textarea
            id="missed-note"
            className="input"
            rows={3}
            placeholder="What was agreed, who was told…"
            value={note}
            onChange={(e) => setNote(e.target.value)}
          />
        </div>

        {error !== null && <AlertBox tone="error">{error}</AlertBox>}
      </div>
    </Modal>
  )
}
