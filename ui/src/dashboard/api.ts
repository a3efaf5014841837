import { dateRangeQuery } from '../frame/dateRangeQuery'
import { serviceRequest } from '../frame/serviceRequest'
import type { RangeInstants } from '../reporting/reportRange'
import type { Bucket } from './dashboardRange'
import type { WidgetPlacement } from './layout'

// Wrappers of the dashboard's own calls. Amounts arrive in US dollars.

/** The stored layout, or anything else when the account has none. */
export const getDashboard = () => serviceRequest<unknown>('GET', '/api/dashboard')

/** The body is the layout list itself. */
export const saveDashboard = (layout: readonly WidgetPlacement[]) => serviceRequest<unknown>('PUT', '/api/dashboard', layout)

export interface FinancialBucket {
  /** "yyyy-MM-dd": the bucket's first day. */
  bucket: string
  revenue: number
  cost: number
}

export interface FinancialSummary {
  by_service: { name: string; revenue: number; cost: number }[]
  by_client: { name: string; revenue: number }[]
  by_staff: { name: string; cost: number }[]
}

export const getFinancialTimeseries = (range: RangeInstants, bucket: Bucket) =>
  serviceRequest<FinancialBucket[]>(
    'GET',
    `/api/financial/timeseries${dateRangeQuery(range.from, range.to)}&bucket=${encodeURIComponent(bucket)}`,
  )

export const getFinancialSummary = (range: RangeInstants) =>
  serviceRequest<FinancialSummary>('GET', `/api/financial/summary${dateRangeQuery(range.from, range.to)}`)

/** The fields of a who's-in entry this board reads. */
export interface PresenceEntry {
  staff_id: string
  full_name: string
  is_clocked_in: boolean
  client_name: string | null
  location_name: string | null
}

export const listPresence = () => serviceRequest<PresenceEntry[]>('GET', '/api/whos-in')

/** The fields of a shift detail row this board reads. */
export interface UpcomingShift {
  shift_id: string
  start_at: string
  location_id: string | null
  service_type_name: string | null
  /** Names joined by ", "; empty or null when unassigned. */
  staff_names: string | null
  client_name: string | null
}

export const listUpcomingShifts = (range: RangeInstants) =>
  serviceRequest<UpcomingShift[]>('GET', `/api/shifts/details${dateRangeQuery(range.from, range.to)}`)
