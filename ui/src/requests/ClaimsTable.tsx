import type { ClaimRow } from './api'
import { DecisionButtons } from './DecisionButtons'
import { EmptyRow } from './EmptyRow'
import { PersonCell } from './PersonCell'
import { claimPill, isPending } from './requestRules'
import { submittedText, type EmptyText } from './requestTexts'
import { ShiftCell } from './ShiftCell'
import { StatusPill } from './StatusPill'

export type Decision = 'approve' | 'decline'

interface ClaimsTableProps {
  rows: readonly ClaimRow[]
  canManage: boolean
  decidingId: string | null
  empty: EmptyText
  now: number
  onDecide(row: ClaimRow, decision: Decision): void
}

export function ClaimsTable({ rows, canManage, decidingId, empty, now, onDecide }: ClaimsTableProps) {
  return (
    <table className="requests-table" aria-label="Open Shifts">
      <thead>
        <tr>
          <th>Staff</th>
          <th>Shift</th>
          <th>Flags</th>
          <th>Status</th>
          <th>Submitted</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? (
          <EmptyRow text={empty} columns={6} />
        ) : (
          rows.map((r) => (
            <tr key={r.id} className="request-row">
              <td>
                <PersonCell name={r.staff_name} tone="teal" quote={r.note} />
              </td>
              <td>
                <ShiftCell
                  startAt={r.start_at}
                  endAt={r.end_at}
                  timezone={r.timezone}
                  locationName={r.location_name}
                  serviceTypeName={r.service_type_name}
                  serviceTypeColor={r.service_type_color}
                />
              </td>
              <td>
                {r.outside_availability || r.would_exceed_weekly_limit ? (
                  <div className="request-flags">
                    {r.outside_availability && <span className="request-pill amber">Outside availability</span>}
                    {r.would_exceed_weekly_limit && <span className="request-pill red">Overtime risk</span>}
                  </div>
                ) : (
                  <span className="text-muted">{'\u2014'}</span>
                )}
              </td>
              <td>
                <StatusPill pill={claimPill(r.status)} />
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
