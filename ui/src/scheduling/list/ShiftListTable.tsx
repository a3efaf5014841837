import { LoaderCircle, Repeat } from 'lucide-react'
import { memo, useEffect, useRef, type KeyboardEvent } from 'react'
import { zoneForLocation } from '../../frame/timeZones'
import { shiftStatusLabel, shiftStatusTone } from '../labels'
import type { ShiftDetailRow } from '../types'
import { rowDateText, rowTimeText, staffCell, workedBadge } from './rowDisplay'
import type { PageCheckState } from './selection'

interface Props {
  /** The rows of the current page. */
  rows: readonly ShiftDetailRow[]
  isSelected(id: string): boolean
  pageState: PageCheckState
  onTogglePage(): void
  onToggleRow(id: string): void
  onOpen(id: string): void
  showClient: boolean
  /** Spinner instead of rows while the first load runs. */
  loading: boolean
  /** Nothing loaded at all (versus nothing matching the filters). */
  nothingLoaded: boolean
}

/** The page of shifts: checkbox, date, time, worked, status, names, staff and approvals. */
export const ShiftListTable = memo(function ShiftListTable(props: Props) {
  const { rows, isSelected, pageState, onTogglePage, onToggleRow, onOpen, showClient, loading, nothingLoaded } = props
  const columns = showClient ? 11 : 10
  return (
    <div className="shift-list-table-wrap">
      <table className="shift-list-table">
        <thead>
          <tr>
            <th className="shift-list-check">
              <PageCheckbox state={pageState} disabled={rows.length === 0} onToggle={onTogglePage} />
            </th>
            <th>Date</th>
            <th>Time</th>
            <th>Worked</th>
            <th>Status</th>
            {showClient && <th>Client</th>}
            <th>Service type</th>
            <th>Location</th>
            <th>Staff</th>
            <th>Payroll</th>
            <th>Billing</th>
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? (
            <tr>
              <td colSpan={columns} className="shift-list-empty text-muted">
                {loading ? (
                  <span className="inline-icon-line">
                    <LoaderCircle className="spin" size={16} aria-hidden />
                    Loading shifts…
                  </span>
                ) : nothingLoaded ? (
                  'No shifts in this date range'
                ) : (
                  'No shifts match your filters'
                )}
              </td>
            </tr>
          ) : (
            rows.map((row) => (
              <ShiftListRow
                key={row.shift_id}
                row={row}
                selected={isSelected(row.shift_id)}
                showClient={showClient}
                onToggle={onToggleRow}
                onOpen={onOpen}
              />
            ))
          )}
        </tbody>
      </table>
    </div>
  )
})

function PageCheckbox({ state, disabled, onToggle }: { state: PageCheckState; disabled: boolean; onToggle(): void }) {
  const ref = useRef<HTMLInputElement>(null)
  useEffect(() => {
    if (ref.current !== null) ref.current.indeterminate = state === 'some'
  }, [state])
  return (
    <input
      ref={ref}
      type="checkbox"
      aria-label="Select this page"
      checked={state === 'all'}
      disabled={disabled}
      onChange={onToggle}
    />
  )
}

interface RowProps {
  row: ShiftDetailRow
  selected: boolean
  showClient: boolean
  onToggle(id: string): void
  onOpen(id: string): void
}

const ShiftListRow = memo(function ShiftListRow({ row, selected, showClient, onToggle, onOpen }: RowProps) {
  const zone = zoneForLocation(row.location_id)
  const worked = workedBadge(row)
  const staff = staffCell(row)
  const dateText = rowDateText(row, zone)
  const open = () => onOpen(row.shift_id)
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter' && e.target === e.currentTarget) open()
  }
  return (
    <tr
      className={selected ? 'shift-list-row selected' : 'shift-list-row'}
      tabIndex={0}
      aria-label={`Shift ${dateText}`}
      onClick={open}
      onKeyDown={onKeyDown}
    >
      <td className="shift-list-check" onClick={(e) => e.stopPropagation()}>
        <input
          type="checkbox"
          aria-label={`Select shift ${dateText}`}
          checked={selected}
          onChange={() => onToggle(row.shift_id)}
        />
      </td>
      <td className="shift-list-nowrap">
        {dateText}
        {row.series_id !== null && (
          <span className="shift-list-recurring" title="Recurring">
            <Repeat size={12} aria-label="Recurring" />
          </span>
        )}
      </td>
      <td className="shift-list-nowrap">{rowTimeText(row, zone)}</td>
      <td>
        {worked.tone === null ? (
          <span className="text-muted">{worked.text}</span>
        ) : (
          <span className={`status-pill ${worked.tone}`} title={worked.title}>
            {worked.text}
          </span>
        )}
      </td>
      <td>
        <span className={`status-pill ${shiftStatusTone(row.status)}`}>{shiftStatusLabel(row.status)}</span>
      </td>
      {showClient && <td>{row.client_name || '—'}</td>}
      <td>{row.service_type_name || '—'}</td>
      <td>{row.location_name || '—'}</td>
      <td>
        {staff.kind === 'open' ? (
          <span className="shift-list-open">OPEN</span>
        ) : staff.kind === 'unassigned' ? (
          <span className="text-muted">Unassigned</span>
        ) : (
          <span className="shift-list-staff">
            {staff.people.map((person, i) => (
              <span key={i} className="shift-list-initials" title={person.name}>
                {person.initials}
              </span>
            ))}
            {staff.more > 0 && <span className="shift-list-more">+{staff.more}</span>}
          </span>
        )}
      </td>
      <td>{row.payroll_approved ? <span className="status-pill green">Approved</span> : '—'}</td>
      <td>{row.billing_approved ? <span className="status-pill green">Approved</span> : '—'}</td>
    </tr>
  )
})
