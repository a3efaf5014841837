import { memo } from 'react'
import { ListSearchField } from '../../shared/ListSearchField'
import { SHIFT_STATUS_ORDER, shiftStatusLabel } from '../labels'
import type { DateRange } from './deviceRange'
import {
  DEFAULT_FILTER,
  isClearVisible,
  toggleApproval,
  toggleStatus,
  type ApprovalFilter,
  type ShiftFilter,
  type ShiftFilterOptions,
} from './shiftFilter'
import '../../shared/listFilter.css'

interface Props {
  filter: ShiftFilter
  onFilterChange(next: ShiftFilter): void
  range: DateRange
  onRangeChange(next: DateRange): void
  options: ShiftFilterOptions
  /** Client filter only while clients are switched on. */
  clientsEnabled: boolean
  /** "Loading…" or "{n} shifts". */
  count: string
}

type NameKey = 'location' | 'client' | 'serviceType'

/** Search, dates and count; then status chips, name selects, approval chips and "Clear". */
export const ShiftListFilterBar = memo(function ShiftListFilterBar({
  filter,
  onFilterChange,
  range,
  onRangeChange,
  options,
  clientsEnabled,
  count,
}: Props) {
  const nameSelect = (key: NameKey, label: string, allLabel: string, names: readonly string[]) =>
    names.length > 0 && (
      <select
        className="input list-filter-select"
        aria-label={label}
        value={filter[key] ?? ''}
        onChange={(e) => onFilterChange({ ...filter, [key]: e.target.value === '' ? null : e.target.value })}
      >
        <option value="">{allLabel}</option>
        {names.map((name) => (
          <option key={name} value={name}>
            {name}
          </option>
        ))}
      </select>
    )

  const approvalChip = (key: 'payroll' | 'billing', value: boolean, label: string) => {
    const current: ApprovalFilter = filter[key]
    return (
      <button
        type="button"
        className={current === value ? 'list-filter-chip on' : 'list-filter-chip'}
        aria-pressed={current === value}
        onClick={() => onFilterChange({ ...filter, [key]: toggleApproval(current, value) })}
      >
        {label}
      </button>
    )
  }

  return (
    <div className="shift-list-filters">
      <div className="list-filter-bar">
        <ListSearchField
          value={filter.search}
          onChange={(search) => onFilterChange({ ...filter, search })}
          placeholder="Search shifts…"
        />
        <label className="shift-list-date">
          <span>From</span>
          <input
            className="input"
            type="date"
            value={range.from}
            onChange={(e) => onRangeChange({ ...range, from: e.target.value })}
          />
        </label>
        <label className="shift-list-date">
          <span>to</span>
          <input className="input" type="date" value={range.to} onChange={(e) => onRangeChange({ ...range, to: e.target.value })} />
        </label>
        <span className="list-filter-count text-muted">{count}</span>
      </div>

      <div className="list-filter-bar">
        <div className="list-filter-chips" role="group" aria-label="Status">
          {SHIFT_STATUS_ORDER.map((status) => {
            const on = filter.statuses.includes(status)
            return (
              <button
                key={status}
                type="button"
                className={on ? 'list-filter-chip on' : 'list-filter-chip'}
                aria-pressed={on}
                onClick={() => onFilterChange(toggleStatus(filter, status))}
              >
                {shiftStatusLabel(status)}
              </button>
            )
          })}
        </div>
        {nameSelect('location', 'Location', 'All locations', options.locations)}
        {clientsEnabled && nameSelect('client', 'Client', 'All clients', options.clients)}
        {nameSelect('serviceType', 'Service type', 'All service types', options.serviceTypes)}
        <div className="list-filter-chips" role="group" aria-label="Approval">
          {approvalChip('payroll', true, 'Payroll approved')}
          {approvalChip('payroll', false, 'Payroll pending')}
          {approvalChip('billing', true, 'Billing approved')}
          {approvalChip('billing', false, 'Billing pending')}
        </div>
        {isClearVisible(filter) && (
          <button type="button" className="button list-filter-clear" onClick={() => onFilterChange(DEFAULT_FILTER)}>
            Clear
          </button>
        )}
      </div>
    </div>
  )
})
