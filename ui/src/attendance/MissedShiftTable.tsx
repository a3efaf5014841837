import { memo } from 'react'
import type { MissedShift } from './api'
import { flaggedLine, outcomePill, reasonLabel, resolvedLine, shiftPlaces, shiftWhen } from './attendanceRules'

interface MissedShiftTableProps {
  rows: readonly MissedShift[]
  emptyText: string
  loading: boolean
  now: number
  /** Adds the action column (shifts.edit). */
  canReview: boolean
  onReview(row: MissedShift): void
  onRemove(row: MissedShift): void
}

/** Missed shifts with their explanation and outcome. */
export function MissedShiftTable({ rows, emptyText, loading, now, canReview, onReview, onRemove }: MissedShiftTableProps) {
  return (
    <div
      className={canReview ? 'list-table missed-table can-review' : 'list-table missed-table'}
      role="table"
      aria-label="Missed shifts"
    >
      <div role="rowgroup">
        <div className="list-row list-head" role="row">
          <div role="columnheader">Staff member</div>
          <div role="columnheader">Shift</div>
          <div role="columnheader">Their explanation</div>
          <div role="columnheader">Outcome</div>
          {canReview && <div role="columnheader" aria-label="Actions" />}
        </div>
      </div>
      <div role="rowgroup">
        {rows.length === 0 ? (
          <div className="list-row list-empty" role="row">
            <div role="cell" className="text-muted">
              {loading ? 'Loading missed shifts…' : emptyText}
            </div>
          </div>
        ) : (
          rows.map((row) => (
            <MissedShiftRow key={row.id} row={row} now={now} canReview={canReview} onReview={onReview} onRemove={onRemove} />
          ))
        )}
      </div>
    </div>
  )
}

interface RowProps {
  row: MissedShift
  now: number
  canReview: boolean
  onReview(row: MissedShift): void
  onRemove(row: MissedShift): void
}

const MissedShiftRow = memo(function MissedShiftRow({ row, now, canReview, onReview, onRemove }: RowProps) {
  const pill = outcomePill(row.resolution)
  const pending = row.resolution === 'pending'
  return (
    <div className="list-row" role="row" aria-label={row.staff_name}>
      <div role="cell">
        <span className="list-name missed-line">{row.staff_name}</span>
        <span className="text-muted small missed-line">{flaggedLine(row, now)}</span>
      </div>
      <div role="cell">
        <span className="missed-line">{shiftWhen(row)}</span>
        <span className="text-muted small missed-line">{shiftPlaces(row)}</span>
      </div>
      <div role="cell">
        {row.staff_responded_at !== null ? (
          <>
            <span className="missed-line">{reasonLabel(row.staff_reason_code)}</span>
            {row.staff_reason ? <span className="text-muted small missed-line">{row.staff_reason}</span> : null}
          </>
        ) : (
          <span className="text-muted">No response yet</span>
        )}
      </div>
      <div role="cell">
        <span className={`status-pill ${pill.tone}`}>{pill.label}</span>
        {!pending && <span className="text-muted small missed-line">{resolvedLine(row)}</span>}
      </div>
      {canReview && (
        <div role="cell" className="list-actions">
          <button type="button" className="button missed-review" onClick={() => onReview(row)}>
            {pending ? 'Review' : 'Change'}
          </button>
          <button
            type="button"
            className="icon-button danger"
            title="Remove flag — this wasn't a no-show"
            aria-label="Remove flag — this wasn't a no-show"
            onClick={() => onRemove(row)}
          >
            <span className="row-icon x" aria-hidden />
          </button>
        </div>
      )}
    </div>
  )
})
