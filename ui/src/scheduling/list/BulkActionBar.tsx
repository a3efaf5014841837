import { X } from 'lucide-react'
import { deleteLabel, publishLabel, selectedBadge, selectedText } from './listTexts'

interface Props {
  /** Size of the effective selection. */
  count: number
  /** Drafts among the effective selection. */
  drafts: number
  canEdit: boolean
  /** A bulk action runs: every button is disabled. */
  busy: boolean
  onApprove(kind: 'payroll' | 'billing' | 'both'): void
  onExport(): void
  onPublish(): void
  onDelete(): void
  onClear(): void
}

/** The dark bar shown while shifts are selected. */
export function BulkActionBar({ count, drafts, canEdit, busy, onApprove, onExport, onPublish, onDelete, onClear }: Props) {
  return (
    <div className="shift-list-bulk" role="toolbar" aria-label="Selected shifts">
      <span className="shift-list-bulk-badge" aria-hidden>
        {selectedBadge(count)}
      </span>
      <span className="shift-list-bulk-count">{selectedText(count)}</span>
      {canEdit && (
        <>
          <button type="button" className="shift-list-bulk-button" disabled={busy} onClick={() => onApprove('payroll')}>
            Payroll
          </button>
          <button type="button" className="shift-list-bulk-button" disabled={busy} onClick={() => onApprove('billing')}>
            Billing
          </button>
          <button type="button" className="shift-list-bulk-button" disabled={busy} onClick={() => onApprove('both')}>
            Approve both
          </button>
        </>
      )}
      <button type="button" className="shift-list-bulk-button" disabled={busy} onClick={onExport}>
        Export
      </button>
      {canEdit && drafts > 0 && (
        <button type="button" className="shift-list-bulk-button" disabled={busy} onClick={onPublish}>
          {publishLabel(drafts)}
        </button>
      )}
      {canEdit && (
        <button type="button" className="shift-list-bulk-button danger" disabled={busy} onClick={onDelete}>
          {deleteLabel(count)}
        </button>
      )}
      <button
        type="button"
        className="shift-list-bulk-close"
        aria-label="Clear selection"
        title="Clear selection"
        disabled={busy}
        onClick={onClear}
      >
        <X size={16} aria-hidden />
      </button>
    </div>
  )
}
