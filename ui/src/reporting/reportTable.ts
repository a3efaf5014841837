import type {
  ClientVisitsRow,
  ReportKind,
  ReportRows,
  RosterRow,
  StaffHoursRow,
  UnfilledShiftRow,
  VarianceRow,
} from './api'
import type { CsvValue } from './csv'
import { varianceCellText, varianceOf, varianceResultWord, workedHours } from './varianceCells'
import { formatInZone } from './zonedText'

// What each report shows in its table and writes to its CSV file. Dates and
// times are read in the organisation's zone, whichever location a shift is at.

/** One report's rows together with its kind. */
export type LoadedReport = { [K in ReportKind]: { kind: K; rows: ReportRows[K] } }[ReportKind]

export interface ReportTable {
  columns: string[]
  rows: string[][]
  /** The bold last row of the hour reports. */
  totals: string[] | null
}

export interface ReportCsv {
  header: string[]
  rows: CsvValue[][]
}

const DASH = '\u2014'
const hours = (value: number) => value.toFixed(2)
const hrs = (value: number) => `${hours(value)} hrs`
const dateCell = (instant: string, zone: string) => formatInZone(instant, zone, 'EEE MMM d')
const clockTime = (instant: string, zone: string) => formatInZone(instant, zone, 'h:mm a')
const timeSpan = (row: { start_at: string; end_at: string }, zone: string) =>
  `${clockTime(row.start_at, zone)} \u2013 ${clockTime(row.end_at, zone)}`
const isoDate = (instant: string, zone: string) => formatInZone(instant, zone, 'yyyy-MM-dd')
const staffOrUnassigned = (names: string | null) => (names === null || names.trim() === '' ? 'Unassigned' : names)

function hourTable(rows: readonly { name: string; shift_count: number; total_hours: number }[], nameColumn: string, countColumn: string): ReportTable {
  const count = rows.reduce((sum, row) => sum + row.shift_count, 0)
  const total = rows.reduce((sum, row) => sum + row.total_hours, 0)
  return {
    columns: [nameColumn, countColumn, 'Total Hours'],
    rows: rows.map((row) => [row.name, String(row.shift_count), hrs(row.total_hours)]),
    totals: ['Total', String(count), hrs(total)],
  }
}

const staffNamed = (rows: readonly StaffHoursRow[]) => rows.map((row) => ({ ...row, name: row.full_name }))
const clientNamed = (rows: readonly ClientVisitsRow[]) => rows.map((row) => ({ ...row, name: row.client_name }))

function unfilledTable(rows: readonly UnfilledShiftRow[], zone: string): ReportTable {
  return {
    columns: ['Date', 'Time', 'Min Staff', 'Assigned', 'Gap'],
    rows: rows.map((row) => [
      dateCell(row.start_at, zone),
      timeSpan(row, zone),
      String(row.min_staff),
      String(row.assigned_count),
      String(row.min_staff - row.assigned_count),
    ]),
    totals: null,
  }
}

function rosterTable(rows: readonly RosterRow[], zone: string): ReportTable {
  return {
    columns: ['Date', 'Time', 'Client', 'Service', 'Staff'],
    rows: rows.map((row) => [
      dateCell(row.start_at, zone),
      timeSpan(row, zone),
      row.client_name ?? DASH,
      row.service_type_name ?? DASH,
      staffOrUnassigned(row.staff_names),
    ]),
    totals: null,
  }
}

function varianceTable(rows: readonly VarianceRow[], zone: string): ReportTable {
  return {
    columns: ['Date', 'Time', 'Client', 'Staff', 'Scheduled', 'Worked', 'Variance'],
    rows: rows.map((row) => {
      const variance = varianceOf(row)
      const worked = workedHours(variance)
      return [
        dateCell(row.start_at, zone),
        timeSpan(row, zone),
        row.client_name ?? DASH,
        staffOrUnassigned(row.staff_names),
        hrs(row.scheduled_hours),
        worked === null ? DASH : `${worked} hrs`,
        varianceCellText(variance),
      ]
    }),
    totals: null,
  }
}

export function reportTable(report: LoadedReport, zone: string): ReportTable {
  switch (report.kind) {
    case 'staff_hours':
      return hourTable(staffNamed(report.rows), 'Name', 'Shifts')
    case 'client_visits':
      return hourTable(clientNamed(report.rows), 'Client', 'Visits')
    case 'unfilled':
      return unfilledTable(report.rows, zone)
    case 'roster':
      return rosterTable(report.rows, zone)
    case 'variance':
      return varianceTable(report.rows, zone)
  }
}

export function reportCsv(report: LoadedReport, zone: string): ReportCsv {
  switch (report.kind) {
    case 'staff_hours':
      return {
        header: ['Name', 'Shifts', 'Total Hours'],
        rows: report.rows.map((row) => [row.full_name, row.shift_count, hours(row.total_hours)]),
      }
    case 'client_visits':
      return {
        header: ['Client', 'Visits', 'Total Hours'],
        rows: report.rows.map((row) => [row.client_name, row.shift_count, hours(row.total_hours)]),
      }
    case 'unfilled':
      return {
        header: ['Date', 'Start', 'End', 'Min Staff', 'Assigned'],
        rows: report.rows.map((row) => [
          isoDate(row.start_at, zone),
          clockTime(row.start_at, zone),
          clockTime(row.end_at, zone),
          row.min_staff,
          row.assigned_count,
        ]),
      }
    case 'roster':
      return {
        header: ['Date', 'Start', 'End', 'Status', 'Client', 'Service Type', 'Location', 'Staff'],
        rows: report.rows.map((row) => [
          isoDate(row.start_at, zone),
          clockTime(row.start_at, zone),
          clockTime(row.end_at, zone),
          row.status,
          row.client_name,
          row.service_type_name,
          row.location_name,
          row.staff_names,
        ]),
      }
    case 'variance':
      return {
        header: ['Date', 'Time', 'Client', 'Staff', 'Scheduled Hours', 'Worked Hours', 'Variance (min)', 'Result'],
        rows: report.rows.map((row) => {
          const variance = varianceOf(row)
          return [
            isoDate(row.start_at, zone),
            timeSpan(row, zone),
            row.client_name,
            row.staff_names,
            hours(row.scheduled_hours),
            workedHours(variance),
            'varianceMin' in variance ? variance.varianceMin : null,
            varianceResultWord(variance),
          ]
        }),
      }
  }
}
