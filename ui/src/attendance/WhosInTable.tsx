import { memo } from 'react'
import type { WhosInEntry } from './api'
import { avatarTones, initials, presenceSource, presenceStatus, presenceTime } from './whosInRules'

interface WhosInTableProps {
  rows: readonly WhosInEntry[]
  /** Shown in place of rows when there are none. */
  emptyText: string
  loading: boolean
  now: number
  /** Adds the action column. */
  canClock: boolean
  /** Staff ids whose manual clock call is running. */
  busy: ReadonlySet<string>
  onClock(row: WhosInEntry): void
}

/** The presence rows under the filters. */
export function WhosInTable({ rows, emptyText, loading, now, canClock, busy, onClock }: WhosInTableProps) {
  return (
    <div
      className={canClock ? 'list-table whos-in-table can-clock' : 'list-table whos-in-table'}
      role="table"
      aria-label="Who's in"
    >
      <div role="rowgroup">
        <div className="list-row list-head" role="row">
          <div role="columnheader">Staff member</div>
          <div role="columnheader">Status</div>
          <div role="columnheader">Time</div>
          <div role="columnheader">Location / Client</div>
          <div role="columnheader">Source</div>
          {canClock && <div role="columnheader" aria-label="Actions" />}
        </div>
      </div>
      <div role="rowgroup">
        {rows.length === 0 ? (
          <div className="list-row list-empty" role="row">
            <div role="cell" className="text-muted">
              {loading ? 'Loading staff…' : emptyText}
            </div>
          </div>
        ) : (
          rows.map((row) => (
            <WhosInRow
              key={row.staff_id}
              row={row}
              now={now}
              canClock={canClock}
              busy={busy.has(row.staff_id)}
              onClock={onClock}
            />
          ))
        )}
      </div>
    </div>
  )
}

interface RowProps {
  row: WhosInEntry
  now: number
  canClock: boolean
  busy: boolean
  onClock(row: WhosInEntry): void
}

const WhosInRow = memo(function WhosInRow({ row, now, canClock, busy, onClock }: RowProps) {
  const status = presenceStatus(row)
  const tones = avatarTones(row)
  const clockLabel = row.is_clocked_in ? 'Clock out' : 'Clock in'
  return (
    <div className="list-row whos-in-row" role="row" aria-label={row.full_name}>
      <div role="cell" className="whos-in-person">
        <span className={`whos-in-avatar ${tones.avatar}`} aria-hidden>
          {initials(row.full_name)}
          <span className={`whos-in-dot ${tones.dot}`} />
        </span>
        <span>
          <span className="list-name">{row.full_name}</span>
          {row.employment_type ? <span className="whos-in-type text-muted small">{row.employment_type}</span> : null}
        </span>
      </div>
      <div role="cell">
        <span className={`status-pill ${status.tone}`}>{status.label}</span>
      </div>
      <div role="cell" className="whos-in-time">
        {presenceTime(row, now)}
      </div>
      <div role="cell">
        {row.location_name || row.client_name ? (
          <>
            {row.location_name ? <div>{row.location_name}</div> : null}
            {row.client_name ? <div className="text-muted small">{row.client_name}</div> : null}
          </>
        ) : (
          '—'
        )}
      </div>
      <div role="cell">{presenceSource(row)}</div>
      {canClock && (
        <div role="cell" className="list-actions">
          <button
            type="button"
            className="button whos-in-clock"
            disabled={busy}
            aria-label={`${clockLabel} ${row.full_name}`}
            onClick={() => onClock(row)}
          >
            {busy ? (row.is_clocked_in ? 'Clocking out…' : 'Clocking in…') : clockLabel}
          </button>
        </div>
      )}
    </div>
  )
})
