import { TriangleAlert } from 'lucide-react'
import type { TimeOffRequest } from './api'
import type { Decision } from './ClaimsTable'
import { DecisionButtons } from './DecisionButtons'
import { EmptyRow } from './EmptyRow'
import { PersonCell } from './PersonCell'
import { isPending, timeOffKindLabel, timeOffPill } from './requestRules'
import { conflictsCellText, submittedText, timeOffDatesText, type EmptyText } from './requestTexts'
import { StatusPill } from './StatusPill'

interface TimeOffTableProps {
  rows: readonly TimeOffRequest[]
  canManage: boolean
  decidingId: string | null
  empty: EmptyText
  now: number
  onDecide(row: TimeOffRequest, decision: Decision): void
}

export function TimeOffTable({ rows, canManage, decidingId, empty, now, onDecide }: TimeOffTableProps) {
  return (
    <table className="requests-table" aria-label="Time Off">
      <thead>
        <tr>
          <th>Staff</th>
          <th>Dates</th>
          <th>Type</th>
          <th>Conflicts</th>
          <th>Status</th>
          <th>Submitted</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? (
          <EmptyRow text={empty} columns={7} />
        ) : (
          rows.map((r) => (
            <tr key={r.id} className="request-row">
              <td>
                <PersonCell name={r.staff_name} tone="purple" quote={r.reason} />
              </td>
              <td className="request-dates">{timeOffDatesText(r.start_date, r.end_date)}</td>
              <td>{timeOffKindLabel(r.kind)}</td>
              <td>
                {r.conflicting_shift_count > 0 ? (
                  <span className="request-conflicts">
                    <TriangleAlert size={14} aria-hidden />
                    {conflictsCellText(r.conflicting_shift_count)}
                  </span>
                ) : (
                  <span className="text-muted">{conflictsCellText(r.conflicting_shift_count)}</span>
                )}
              </td>
              <td>
                <StatusPill pill={timeOffPill(r.status)} />
              </td>
              <td>
                <span className="text-muted small">{submittedText(r.created_at, now)}</span>
              </td>
              <td>
                {canManage && isPending(r.status) ? (
                  <DecisionButtons
                    refuseLabel="Decline"
                    busy={decidingId === r.id}
                    onRefuse={() => onDecide(r, 'decline')}
                    onApprove={() => onDecide(r, 'approve')}
                  />
                ) : (
                  <span className="text-muted">{'\u2014'}</span>
                )}
              </td>
            </tr>
          ))
        )}
      </tbody>
    </table>
  )
}
