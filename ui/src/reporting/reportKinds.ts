import type { ReportKind } from './api'

export interface ReportKindInfo {
  id: ReportKind
  /** Menu entry and table title. */
  label: string
  /** First part of the CSV file name. */
  fileSlug: string
}

/** In menu order. */
export const REPORT_KINDS: readonly ReportKindInfo[] = [
  { id: 'staff_hours', label: 'Staff Hours', fileSlug: 'staff-hours' },
  { id: 'client_visits', label: 'Client Visits', fileSlug: 'client-visits' },
  { id: 'unfilled', label: 'Unfilled Shifts', fileSlug: 'unfilled-shifts' },
  { id: 'roster', label: 'Shift Roster', fileSlug: 'shift-roster' },
  { id: 'variance', label: 'Shift Variance', fileSlug: 'shift-variance' },
]

export function reportKindInfo(kind: ReportKind): ReportKindInfo {
  return REPORT_KINDS.find((info) => info.id === kind) ?? REPORT_KINDS[0]!
}

/** "Client Visits" is offered only while client tracking is on. */
export function offeredReportKinds(clientsEnabled: boolean): ReportKindInfo[] {
  return REPORT_KINDS.filter((info) => clientsEnabled || info.id !== 'client_visits')
}

/** "staff-hours-2026-03-05.csv" for one day, "staff-hours-2026-03-01_to_2026-03-31.csv" for a range. */
export function reportFileName(kind: ReportKind, from: string, to: string): string {
  const span = from === to ? from : `${from}_to_${to}`
  return `${reportKindInfo(kind).fileSlug}-${span}.csv`
}
