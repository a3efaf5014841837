import { describe, expect, it } from 'vitest'
import type { RosterRow, UnfilledShiftRow, VarianceRow } from './api'
import { reportFileName, offeredReportKinds } from './reportKinds'
import { reportCsv, reportTable } from './reportTable'
import { countVarianceKinds } from './varianceCells'

// The device is in New York (vitest.config.ts); the organisation is elsewhere
// in most cases, so a cell read on the device's clock would show up.
const LA = 'America/Los_Angeles'

function variance(overrides: Partial<VarianceRow>): VarianceRow {
  return {
    start_at: '2026-03-05T17:00:00.000Z',
    end_at: '2026-03-06T01:00:00.000Z',
    actual_start_at: '2026-03-05T17:00:00.000Z',
    actual_end_at: null,
    client_name: 'Acme Care',
    staff_names: 'Ann Lee',
    scheduled_hours: 8,
    ...overrides,
  }
}

const atEnd = (minutesFromStart: number) => new Date(Date.parse('2026-03-05T17:00:00.000Z') + minutesFromStart * 60_000).toISOString()

describe('Shift Variance classification', () => {
  it.each([
    ['exactly 10 minutes over', atEnd(490), 'On time (+10m)', '8.17', 10, 'On time'],
    ['exactly 10 minutes under', atEnd(470), 'On time (\u221210m)', '7.83', -10, 'On time'],
    ['on the minute', atEnd(480), 'On time (0m)', '8.00', 0, 'On time'],
    ['11 minutes over', atEnd(491), 'Long (+11m)', '8.18', 11, 'Long'],
    ['70 minutes under', atEnd(410), 'Short (\u22121h 10m)', '6.83', -70, 'Short'],
    ['two hours over', atEnd(600), 'Long (+2h)', '10.00', 120, 'Long'],
  ])('%s', (_case, actualEnd, cell, worked, minutes, result) => {
    const report = { kind: 'variance' as const, rows: [variance({ actual_end_at: actualEnd })] }
    const row = reportTable(report, LA).rows[0]!
    expect(row.slice(4)).toEqual(['8.00 hrs', `${worked} hrs`, cell])
    expect(reportCsv(report, LA).rows[0]!.slice(4)).toEqual(['8.00', worked, minutes, result])
  })

  it('a clock-in without a clock-out reads "No clock-out", with empty worked and variance cells in the CSV', () => {
    const report = { kind: 'variance' as const, rows: [variance({ actual_end_at: null })] }
    expect(reportTable(report, LA).rows[0]!.slice(5)).toEqual(['\u2014', 'No clock-out'])
    expect(reportCsv(report, LA).rows[0]!.slice(5)).toEqual([null, null, 'No clock-out'])
  })

  it('a row without a clock-in shows dashes and the bare kind word in the CSV', () => {
    const report = { kind: 'variance' as const, rows: [variance({ actual_start_at: null, client_name: null, staff_names: null })] }
    expect(reportTable(report, LA).rows[0]).toEqual([
      'Thu Mar 5',
      '9:00 AM \u2013 5:00 PM',
      '\u2014',
      'Unassigned',
      '8.00 hrs',
      '\u2014',
      '\u2014',
    ])
    expect(reportCsv(report, LA).rows[0]).toEqual(['2026-03-05', '9:00 AM \u2013 5:00 PM', null, null, '8.00', null, null, 'none'])
  })

  it('counts each kind for the counters; open and unclocked rows count nowhere', () => {
    const rows = [
      variance({ actual_end_at: atEnd(480) }),
      variance({ actual_end_at: atEnd(489) }),
      variance({ actual_end_at: atEnd(520) }),
      variance({ actual_end_at: atEnd(300) }),
      variance({ actual_end_at: null }),
      variance({ actual_start_at: null }),
    ]
    expect(countVarianceKinds(rows)).toEqual({ on_time: 2, long: 1, short: 1 })
  })
})

describe('hour reports', () => {
  it('Staff Hours: two decimals with " hrs", and a totals row of counts and hours', () => {
    const report = {
      kind: 'staff_hours' as const,
      rows: [
        { full_name: 'Ann Lee', shift_count: 3, total_hours: 12.5 },
        { full_name: 'Bo "B" Diaz', shift_count: 1, total_hours: 0.1 },
        { full_name: 'Cy', shift_count: 2, total_hours: 0.2 },
      ],
    }
    expect(reportTable(report, LA)).toEqual({
      columns: ['Name', 'Shifts', 'Total Hours'],
      rows: [
        ['Ann Lee', '3', '12.50 hrs'],
        ['Bo "B" Diaz', '1', '0.10 hrs'],
        ['Cy', '2', '0.20 hrs'],
      ],
      totals: ['Total', '6', '12.80 hrs'],
    })
    expect(reportCsv(report, LA)).toEqual({
      header: ['Name', 'Shifts', 'Total Hours'],
      rows: [
        ['Ann Lee', 3, '12.50'],
        ['Bo "B" Diaz', 1, '0.10'],
        ['Cy', 2, '0.20'],
      ],
    })
  })

  it('Client Visits uses the client name and its own columns', () => {
    const report = { kind: 'client_visits' as const, rows: [{ client_name: 'Acme Care', shift_count: 4, total_hours: 7.25 }] }
    const table = reportTable(report, LA)
    expect(table.columns).toEqual(['Client', 'Visits', 'Total Hours'])
    expect(table.totals).toEqual(['Total', '4', '7.25 hrs'])
    expect(reportCsv(report, LA).header).toEqual(['Client', 'Visits', 'Total Hours'])
  })
})

describe('shift reports in the organisation zone', () => {
  // 23:30 in Los Angeles on 5 March is already 6 March on a New York device.
  const lateShift = { start_at: '2026-03-06T07:30:00.000Z', end_at: '2026-03-06T11:30:00.000Z' }

  it('Unfilled Shifts: the organisation date and times, and the gap', () => {
    const rows: UnfilledShiftRow[] = [{ ...lateShift, min_staff: 3, assigned_count: 1 }]
    const report = { kind: 'unfilled' as const, rows }
    expect(reportTable(report, LA)).toEqual({
      columns: ['Date', 'Time', 'Min Staff', 'Assigned', 'Gap'],
      rows: [['Thu Mar 5', '11:30 PM \u2013 3:30 AM', '3', '1', '2']],
      totals: null,
    })
    expect(reportCsv(report, LA).rows).toEqual([['2026-03-05', '11:30 PM', '3:30 AM', 3, 1]])
    // The same shift for an organisation in New York falls on the next day.
    expect(reportTable(report, 'America/New_York').rows[0]![0]).toBe('Fri Mar 6')
  })

  it('Shift Roster: dashes and "Unassigned" in the table, empty cells in the CSV', () => {
    const rows: RosterRow[] = [
      { ...lateShift, status: 'published', client_name: null, service_type_name: null, location_name: null, staff_names: null },
      {
        ...lateShift,
        status: 'draft',
        client_name: 'Acme Care',
        service_type_name: 'Personal care',
        location_name: 'Depot',
        staff_names: 'Ann Lee, Bo Diaz',
      },
    ]
    const report = { kind: 'roster' as const, rows }
    expect(reportTable(report, LA).rows).toEqual([
      ['Thu Mar 5', '11:30 PM \u2013 3:30 AM', '\u2014', '\u2014', 'Unassigned'],
      ['Thu Mar 5', '11:30 PM \u2013 3:30 AM', 'Acme Care', 'Personal care', 'Ann Lee, Bo Diaz'],
    ])
    expect(reportCsv(report, LA)).toEqual({
      header: ['Date', 'Start', 'End', 'Status', 'Client', 'Service Type', 'Location', 'Staff'],
      rows: [
        ['2026-03-05', '11:30 PM', '3:30 AM', 'published', null, null, null, null],
        ['2026-03-05', '11:30 PM', '3:30 AM', 'draft', 'Acme Care', 'Personal care', 'Depot', 'Ann Lee, Bo Diaz'],
      ],
    })
  })
})

describe('report kinds', () => {
  it.each([
    ['staff_hours', '2026-03-05', '2026-03-05', 'staff-hours-2026-03-05.csv'],
    ['staff_hours', '2026-03-01', '2026-03-31', 'staff-hours-2026-03-01_to_2026-03-31.csv'],
    ['client_visits', '2026-03-01', '2026-03-02', 'client-visits-2026-03-01_to_2026-03-02.csv'],
    ['unfilled', '2026-03-01', '2026-03-01', 'unfilled-shifts-2026-03-01.csv'],
    ['roster', '2026-03-01', '2026-03-01', 'shift-roster-2026-03-01.csv'],
    ['variance', '2026-03-01', '2026-03-01', 'shift-variance-2026-03-01.csv'],
  ] as const)('%s from %s to %s is saved as %s', (kind, from, to, name) => {
    expect(reportFileName(kind, from, to)).toBe(name)
  })

  it.each([
    [true, ['Staff Hours', 'Client Visits', 'Unfilled Shifts', 'Shift Roster', 'Shift Variance']],
    [false, ['Staff Hours', 'Unfilled Shifts', 'Shift Roster', 'Shift Variance']],
  ])('with client tracking %s the menu offers %j', (clientsEnabled, labels) => {
    expect(offeredReportKinds(clientsEnabled).map((info) => info.label)).toEqual(labels)
  })
})
