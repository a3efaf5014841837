import { CircleCheck, ChevronDown, ChevronRight } from 'lucide-react'
import { Fragment } from 'react'
import type { SwapRequest } from './api'
import { DecisionButtons } from './DecisionButtons'
import { EmptyRow } from './EmptyRow'
import { PersonCell } from './PersonCell'
import { swapNeedsReview, swapPill } from './requestRules'
import { submittedText, type EmptyText } from './requestTexts'
import { ShiftCell } from './ShiftCell'
import { StatusPill } from './StatusPill'

export type SwapDecision = 'approve' | 'reject'

interface SwapsTableProps {
  rows: readonly SwapRequest[]
  canManage: boolean
  decidingId: string | null
  /** The one swap whose note is open, if any. */
  openNoteId: string | null
  empty: EmptyText
  now: number
  onToggleNote(id: string): void
  onDecide(row: SwapRequest, decision: SwapDecision): void
}

const COLUMNS = 6

export function SwapsTable({ rows, canManage, decidingId, openNoteId, empty, now, onToggleNote, onDecide }: SwapsTableProps) {
  return (
    <table className="requests-table" aria-label="Shift Swaps">
      <thead>
        <tr>
          <th>Requested by</th>
          <th>Covering</th>
          <th>Shift</th>
          <th>Status</th>
          <th>Submitted</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {rows.length === 0 ? (
          <EmptyRow text={empty} columns={COLUMNS} />
        ) : (
          rows.map((r) => {
            const hasNote = r.note !== null && r.note !== ''
            const noteOpen = hasNote && openNoteId === r.id
            return (
              <Fragment key={r.id}>
                <tr
                  className={hasNote ? 'request-row has-note' : 'request-row'}
                  onClick={hasNote ? () => onToggleNote(r.id) : undefined}
                >
                  <td>
                    <PersonCell name={r.requester_name} tone="red" />
                  </td>
                  <td>
                    {r.target_name ? (
                      <PersonCell name={r.target_name} tone="green">
                        {r.status === 'accepted_by_staff' && (
                          <span className="request-accepted" title="Staff accepted" aria-label="Staff accepted">
                            <CircleCheck size={14} aria-hidden />
                          </span>
                        )}
                      </PersonCell>
                    ) : (
                      <span className="request-unassigned">Unassigned</span>
                    )}
                  </td>
                  <td>
                    <ShiftCell
                      startAt={r.shift_start_at}
                      endAt={r.shift_end_at}
                      timezone={r.timezone}
                      locationName={r.location_name}
                      serviceTypeName={r.service_type_name}
                      serviceTypeColor={r.service_type_color}
                    />
                  </td>
                  <td>
                    <StatusPill pill={swapPill(r.status)} />
                  </td>
                  <td className="request-submitted">
                    <span className="text-muted small">{submittedText(r.created_at, now)}</span>
                    {hasNote && (
                      <button
                        type="button"
                        className="icon-button request-note-toggle"
                        aria-expanded={noteOpen}
                        aria-label={noteOpen ? 'Hide note' : 'Show note'}
                        onClick={(e) => {
                          e.stopPropagation()
                          onToggleNote(r.id)
                        }}
                      >
                        {noteOpen ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
                      </button>
                    )}
                  </td>
                  <td>
                    {canManage && swapNeedsReview(r.status) ? (
                      <DecisionButtons
                        refuseLabel="Reject"
                        busy={decidingId === r.id}
                        onRefuse={() => onDecide(r, 'reject')}
                        onApprove={() => onDecide(r, 'approve')}
                      />
                    ) : (
                      <span className="text-muted">{'\u2014'}</span>
                    )}
                  </td>
                </tr>
                {noteOpen && (
                  <tr className="request-note-row">
                    <td colSpan={COLUMNS}>
                      <span className="request-note-label">Note</span>
                      <span className="request-note-text">{`\u201c${r.note}\u201d`}</span>
                    </td>
                  </tr>
                )}
              </Fragment>
            )
          })
        )}
      </tbody>
    </table>
  )
}
