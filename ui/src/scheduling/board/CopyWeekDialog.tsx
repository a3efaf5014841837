import { useMemo, useState } from 'react'
import { AlertBox } from '../../shared/AlertBox'
import { BusyButton } from '../../shared/BusyButton'
import { Modal } from '../../shared/Modal'
import { serviceMessage } from '../../shared/serviceMessage'
import { copyWeek } from '../api'
import type { CopyWeekResult } from '../types'
import { COPY_WEEK_FAILED, copyWeeks, copyWeekSummary } from './copyWeekText'
import './board.css'

interface CopyWeekDialogProps {
  /** The board's first day (device-local midnight): the target week. */
  weekStart: Date
  /** Closed after a copy: the host reloads. */
  onDone: () => void
  /** Closed before any copy finished. */
  onCancel: () => void
}

/** "Copy last week": copies the seven days before the window into it as drafts. */
export function CopyWeekDialog({ weekStart, onDone, onCancel }: CopyWeekDialogProps) {
  const weeks = useMemo(() => copyWeeks(weekStart), [weekStart])
  const [copyAssignments, setCopyAssignments] = useState(true)
  const [copying, setCopying] = useState(false)
  const [error, setError] = useState<string | null>(null)
  const [result, setResult] = useState<CopyWeekResult | null>(null)

  const copy = async () => {
    setCopying(true)
    setError(null)
    try {
      setResult(
        await copyWeek({
          source_week_start: weeks.sourceStart,
          target_week_start: weeks.targetStart,
          copy_assignments: copyAssignments,
        }),
      )
    } catch (e) {
      setError(serviceMessage(e, COPY_WEEK_FAILED))
    } finally {
      setCopying(false)
    }
  }

  if (result !== null) {
    const summary = copyWeekSummary(result, weeks.targetText)
    return (
      <Modal
        title="Copy last week"
        onClose={onDone}
        footer={
          <button type="button" className="button primary" onClick={onDone}>
            Done
          </button>
        }
      >
        <p className="copy-week-text">
          <strong>{summary.count}</strong>
          {summary.headlineRest}
        </p>
        <ul className="copy-week-lines">
          {summary.lines.map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      </Modal>
    )
  }

  return (
    <Modal
      title="Copy last week"
      onClose={onCancel}
      footer={
        <>
          <button type="button" className="button" onClick={onCancel}>
            Cancel
          </button>
          <BusyButton
            type="button"
            className="button primary"
            busy={copying}
            label="Copy shifts"
            busyLabel="Copying…"
            onClick={() => void copy()}
          />
        </>
      }
    >
      <p className="copy-week-text">
        Copy shifts from <strong>{weeks.sourceText}</strong> into <strong>{weeks.targetText}</strong> as drafts.
        Recurring-series shifts are left out (the series already covers them), and re-copying never creates
        duplicates.
      </p>
      <label className="copy-week-checkbox">
        <input type="checkbox" checked={copyAssignments} onChange={(e) => setCopyAssignments(e.target.checked)} />
        <span>
          <span className="copy-week-checkbox-label">Copy staff assignments</span>
          <span className="copy-week-hint">
            Same people again, skipping anyone inactive, on approved time off, or already booked.
          </span>
        </span>
      </label>
      {error !== null && <AlertBox tone="error">{error}</AlertBox>}
    </Modal>
  )
}
