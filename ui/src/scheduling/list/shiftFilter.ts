import { distinctSorted, searchText } from '../../shared/listFilter'
import { SHIFT_STATUS_ORDER } from '../labels'
import type { ShiftDetailRow, ShiftStatus } from '../types'

// The shift list's client-side filters over the loaded detail rows. Pure
// functions; the list builds the search haystacks once per load.

/** null: no filter; true: approved only; false: pending only. */
export type ApprovalFilter = boolean | null

export interface ShiftFilter {
  /** As typed; matched lower-cased. */
  search: string
  /** Never empty: the last status chip cannot be switched off. */
  statuses: readonly ShiftStatus[]
  /** Exact names; null means all. */
  location: string | null
  client: string | null
  serviceType: string | null
  payroll: ApprovalFilter
  billing: ApprovalFilter
}

/** Every status but cancelled, nothing else set: the opening state and what "Clear" restores. */
export const DEFAULT_FILTER: ShiftFilter = Object.freeze({
  search: '',
  statuses: SHIFT_STATUS_ORDER.filter((s) => s !== 'cancelled'),
  location: null,
  client: null,
  serviceType: null,
  payroll: null,
  billing: null,
})

/** Flips one status chip; switching off the only one left returns the same state. */
export function toggleStatus(filter: ShiftFilter, status: ShiftStatus): ShiftFilter {
  const on = filter.statuses.includes(status)
  if (on && filter.statuses.length === 1) return filter
  const next = on ? filter.statuses.filter((s) => s !== status) : [...filter.statuses, status]
  return { ...filter, statuses: SHIFT_STATUS_ORDER.filter((s) => next.includes(s)) }
}

/** Pressing the chip already in force unsets it; approved and pending of one kind exclude each other. */
export function toggleApproval(current: ApprovalFilter, pressed: boolean): ApprovalFilter {
  return current === pressed ? null : pressed
}

/** Shown whenever anything but "all six statuses" is in force, so also in the opening state. */
export function isClearVisible(filter: ShiftFilter): boolean {
  return (
    filter.search !== '' ||
    filter.location !== null ||
    filter.client !== null ||
    filter.serviceType !== null ||
    filter.payroll !== null ||
    filter.billing !== null ||
    filter.statuses.length !== SHIFT_STATUS_ORDER.length
  )
}

/** The lower-cased text a search looks in: client, location, service type, staff and notes. */
export function rowHaystack(row: ShiftDetailRow): string {
  return searchText([row.client_name, row.location_name, row.service_type_name, row.staff_names, row.notes])
}

export function matchesShiftFilter(row: ShiftDetailRow, haystack: string, filter: ShiftFilter): boolean {
  if (!(filter.statuses as readonly string[]).includes(row.status)) return false
  if (filter.location !== null && row.location_name !== filter.location) return false
  if (filter.client !== null && row.client_name !== filter.client) return false
  if (filter.serviceType !== null && row.service_type_name !== filter.serviceType) return false
  if (filter.payroll !== null && row.payroll_approved !== filter.payroll) return false
  if (filter.billing !== null && row.billing_approved !== filter.billing) return false
  return filter.search === '' || haystack.includes(filter.search.toLowerCase())
}

/** Keeps matching rows in load order; `haystacks` is parallel to `rows`. */
export function filterShiftRows(
  rows: readonly ShiftDetailRow[],
  haystacks: readonly string[],
  filter: ShiftFilter,
): ShiftDetailRow[] {
  return rows.filter((row, i) => matchesShiftFilter(row, haystacks[i] ?? '', filter))
}

export interface ShiftFilterOptions {
  locations: string[]
  clients: string[]
  serviceTypes: string[]
}

/** Distinct non-empty names, sorted; an empty list hides its select. */
export function shiftFilterOptions(rows: readonly ShiftDetailRow[]): ShiftFilterOptions {
  return {
    locations: distinctSorted(rows.map((r) => r.location_name)),
    clients: distinctSorted(rows.map((r) => r.client_name)),
    serviceTypes: distinctSorted(rows.map((r) => r.service_type_name)),
  }
}
