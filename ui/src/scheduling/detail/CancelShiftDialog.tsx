import { useId, useState } from 'react'
import { zoneForLocation } from '../../frame/timeZones'
import { BusyButton } from '../../shared/BusyButton'
import { Modal } from '../../shared/Modal'
import type { DeleteMode, SeriesScope, Shift } from '../types'
import {
  confirmLabel,
  deleteNote,
  dialogTitle,
  REASON_PLACEHOLDER,
  reasonToSend,
  scopeChoices,
  shiftLine,
} from './cancelDialogText'

interface CancelShiftDialogProps {
  shift: Shift
  mode: DeleteMode
  /** Runs the cancel or delete; the dialog shows its busy state until it settles. */
  onConfirm: (scope: SeriesScope, reason: string | null) => Promise<void> | void
  onClose: () => void
}

/** Cancels (kept with a reason) or deletes a shift, asking which occurrences for a series. */
export function CancelShiftDialog({ shift, mode, onConfirm, onClose }: CancelShiftDialogProps) {
  const isSeries = shift.series_id !== null
  const [scope, setScope] = useState<SeriesScope>('this_only')
  const [reason, setReason] = useState('')
  const [busy, setBusy] = useState(false)
  const groupName = useId()

  const confirm = async () => {
    setBusy(true)
    try {
      await onConfirm(isSeries ? scope : 'this_only', reasonToSend(mode, reason))
    } finally {
      setBusy(false)
    }
  }

  return (
    <Modal
      title={dialogTitle(mode)}
      subtitle={shiftLine(shift, zoneForLocation(shift.location_id))}
      onClose={onClose}
      footer={
        <>
          <button type="button" className="button" onClick={onClose}>
            Keep shift
          </button>
          <BusyButton
            type="button"
            className="button danger"
            busy={busy}
            label={confirmLabel(mode)}
            busyLabel={mode === 'cancel' ? 'Cancelling…' : 'Deleting…'}
            onClick={() => void confirm()}
          />
        </>
      }
    >
      {mode === 'delete' && <p className="cancel-dialog-note">{deleteNote(isSeries)}</p>}
      {isSeries && (
        <fieldset className="cancel-dialog-scopes">
          <legend>Which shifts?</legend>
          {scopeChoices(mode).map((choice) => (
            <label key={choice.value} className="cancel-dialog-scope">
              <input
                type="radio"
                name={groupName}
                value={choice.value}
                checked={scope === choice.value}
                onChange={() => setScope(choice.value)}
              />
              <span>
                <span className="cancel-dialog-scope-label">{choice.label}</span>
                <span className="cancel-dialog-scope-description">{choice.description}</span>
              </span>
            </label>
          ))}
        </fieldset>
      )}
      {mode === 'cancel' && (
        <div className="field">
          <label htmlFor={`${groupName}-reason`}>
            Reason <span className="text-muted">(optional)</span>
          </label>
          <textarea
            id={`${groupName}-reason`}
            className="input"
            rows={3}
            placeholder={REASON_PLACEHOLDER}
            value={reason}
            onChange={(e) => setReason(e.target.value)}
          />
        </div>
      )}
    </Modal>
  )
}
