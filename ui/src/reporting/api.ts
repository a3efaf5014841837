import { dateRangeQuery } from '../frame/dateRangeQuery'
import { serviceRequest } from '../frame/serviceRequest'
import type { RangeInstants } from './reportRange'

// Wrappers of the report and audit-log calls. Instants are ISO-8601 UTC texts.

export interface StaffHoursRow {
  full_name: string
  shift_count: number
  total_hours: number
}

export interface ClientVisitsRow {
  client_name: string
  shift_count: number
  total_hours: number
}

/** A published shift with fewer assigned staff than its minimum. */
export interface UnfilledShiftRow {
  start_at: string
  end_at: string
  min_staff: number
  assigned_count: number
}

export interface RosterRow {
  start_at: string
  end_at: string
  status: string
  client_name: string | null
  service_type_name: string | null
  location_name: string | null
  /** Assigned names, or null when nobody is assigned. */
  staff_names: string | null
}

/** A shift with clock data: its earliest clock-in to its latest clock-out, breaks not taken off. */
export interface VarianceRow {
  start_at: string
  end_at: string
  actual_start_at: string | null
  actual_end_at: string | null
  client_name: string | null
  staff_names: string | null
  scheduled_hours: number
}

export interface ReportRows {
  staff_hours: StaffHoursRow[]
  client_visits: ClientVisitsRow[]
  unfilled: UnfilledShiftRow[]
  roster: RosterRow[]
  variance: VarianceRow[]
}

export type ReportKind = keyof ReportRows

export const REPORT_PATHS: Record<ReportKind, string> = {
  staff_hours: '/api/reports/staff-hours',
  client_visits: '/api/reports/client-visits',
  unfilled: '/api/reports/unfilled-shifts',
  roster: '/api/reports/shift-roster',
  variance: '/api/reports/shift-variance',
}

export const runReport = <K extends ReportKind>(kind: K, range: RangeInstants) =>
  serviceRequest<ReportRows[K]>('GET', REPORT_PATHS[kind] + dateRangeQuery(range.from, range.to))

export interface AuditEntry {
  id: string
  created_at: string
  /** Null for the service's own changes. */
  actor_name: string | null
  action: string
  table_name: string
  record_id: string
  old_data: Record<string, unknown> | null
  new_data: Record<string, unknown> | null
}

export interface AuditQuery extends RangeInstants {
  /** Left out of the query when empty. */
  action: string
  table_name: string
}

export function auditLogPath(query: AuditQuery): string {
  let path = '/api/audit-log' + dateRangeQuery(query.from, query.to)
  if (query.action !== '') path += `&action=${encodeURIComponent(query.action)}`
  if (query.table_name !== '') path += `&table_name=${encodeURIComponent(query.table_name)}`
  return path
}

export const listAuditLog = (query: AuditQuery) => serviceRequest<AuditEntry[]>('GET', auditLogPath(query))
