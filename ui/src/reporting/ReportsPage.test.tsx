import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useFeatureFlags } from '../frame/featureFlags'
import { resetZoneCacheForTests, setOrgTimeZone } from '../frame/timeZones'
import { stubService, type RouteTable } from '../testService'
import { captureDownloads, downloadText } from './downloads.test-util'
import { ReportsPage } from './ReportsPage'

// The device is in New York (vitest.config.ts): west of UTC.
const NOW = new Date('2026-03-18T15:00:00.000Z')

const VARIANCE_ROWS = [
  {
    start_at: '2026-03-05T14:00:00.000Z',
    end_at: '2026-03-05T22:00:00.000Z',
    actual_start_at: '2026-03-05T14:00:00.000Z',
    actual_end_at: '2026-03-05T22:11:00.000Z',
    client_name: '=Acme',
    staff_names: 'Ann Lee',
    scheduled_hours: 8,
  },
  {
    start_at: '2026-03-06T14:00:00.000Z',
    end_at: '2026-03-06T22:00:00.000Z',
    actual_start_at: '2026-03-06T14:05:00.000Z',
    actual_end_at: null,
    client_name: null,
    staff_names: null,
    scheduled_hours: 8,
  },
]

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/reports/staff-hours': { body: [{ full_name: 'Ann "AJ" Lee', shift_count: 2, total_hours: 15.5 }] },
    'GET /api/reports/shift-variance': { body: VARIANCE_ROWS },
    ...routes,
  })
  render(<ReportsPage />)
  const requests = () =>
    fetchMock.mock.calls.map(([url]) => {
      const parsed = new URL(url)
      return `${parsed.pathname}?from=${parsed.searchParams.get('from')}&to=${parsed.searchParams.get('to')}`
    })
  return { user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime }), requests }
}

const EMPTY = 'Select a report type and date range, then click Run Report.'
const run = () => screen.getByRole('button', { name: 'Run Report' })
const cells = (table: HTMLElement) =>
  within(table)
    .getAllByRole('row')
    .map((row) => within(row).queryAllByRole('cell').map((cell) => cell.textContent))

let downloads: ReturnType<typeof captureDownloads>

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
  useFeatureFlags.setState({ clientsEnabled: true })
  setOrgTimeZone('America/New_York')
  downloads = captureDownloads()
})
afterEach(() => {
  downloads.restore()
  vi.useRealTimers()
  vi.unstubAllGlobals()
  resetZoneCacheForTests()
})

describe('ReportsPage', () => {
  it('opens on this month and runs the chosen report from local midnight of From', async () => {
    const { user, requests } = open()
    expect(screen.getByLabelText('From')).toHaveProperty('value', '2026-03-01')
    expect(screen.getByLabelText('To')).toHaveProperty('value', '2026-03-31')
    expect(screen.getByText(EMPTY)).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Export CSV' })).toBeNull()

    await user.click(run())
    const table = await screen.findByRole('table', { name: 'Staff Hours' })
    expect(requests()).toEqual(['/api/reports/staff-hours?from=2026-03-01T05:00:00.000Z&to=2026-04-01T03:59:59.000Z'])
    expect(screen.getByText('2026-03-01 \u2013 2026-03-31')).toBeTruthy()
    expect(cells(table)).toEqual([[], ['Ann "AJ" Lee', '2', '15.50 hrs'], ['Total', '2', '15.50 hrs']])
    expect(screen.queryByText(EMPTY)).toBeNull()
  })

  it('"This week" sets Monday to Sunday; a one-day range names the file after that day', async () => {
    const { user, requests } = open()
    await user.click(screen.getByRole('button', { name: 'This week' }))
    expect(screen.getByLabelText('From')).toHaveProperty('value', '2026-03-16')
    expect(screen.getByLabelText('To')).toHaveProperty('value', '2026-03-22')
    await user.click(screen.getByRole('button', { name: 'This month' }))
    expect(screen.getByLabelText('To')).toHaveProperty('value', '2026-03-31')

    await user.clear(screen.getByLabelText('From'))
    await user.type(screen.getByLabelText('From'), '2026-03-05')
    await user.clear(screen.getByLabelText('To'))
    await user.type(screen.getByLabelText('To'), '2026-03-05')
    await user.click(run())
    await screen.findByRole('table', { name: 'Staff Hours' })
    expect(requests()).toEqual(['/api/reports/staff-hours?from=2026-03-05T05:00:00.000Z&to=2026-03-06T04:59:59.000Z'])

    await user.click(screen.getByRole('button', { name: 'Export CSV' }))
    expect(downloads.downloads.map((d) => d.fileName)).toEqual(['staff-hours-2026-03-05.csv'])
    expect(await downloadText(downloads.downloads[0]!)).toBe('"Name","Shifts","Total Hours"\n"Ann ""AJ"" Lee","2","15.50"')
  })

  it('shows the variance table with its note and counters, and exports it', async () => {
    const { user } = open()
    await user.selectOptions(screen.getByLabelText('Report type'), 'Shift Variance')
    await user.click(run())
    const table = await screen.findByRole('table', { name: 'Shift Variance' })
    expect(screen.getByText('2026-03-01 \u2013 2026-03-31 \u00b7 worked vs scheduled, \u00b110 min tolerance')).toBeTruthy()
    expect(cells(table).slice(1)).toEqual([
      ['Thu Mar 5', '9:00 AM \u2013 5:00 PM', '=Acme', 'Ann Lee', '8.00 hrs', '8.18 hrs', 'Long (+11m)'],
      ['Fri Mar 6', '9:00 AM \u2013 5:00 PM', '\u2014', 'Unassigned', '8.00 hrs', '\u2014', 'No clock-out'],
    ])
    const counters = screen.getByRole('group', { name: 'Variance counts' })
    expect(
      ['On time', 'Long shifts', 'Short shifts'].map((label) => within(counters).getByRole('group', { name: label }).firstChild?.textContent),
    ).toEqual(['0', '1', '0'])

    await user.click(screen.getByRole('button', { name: 'Export CSV' }))
    expect(downloads.downloads[0]!.fileName).toBe('shift-variance-2026-03-01_to_2026-03-31.csv')
    expect((await downloadText(downloads.downloads[0]!)).split('\n')).toEqual([
      '"Date","Time","Client","Staff","Scheduled Hours","Worked Hours","Variance (min)","Result"',
      `"2026-03-05","9:00 AM \u2013 5:00 PM","'=Acme","Ann Lee","8.00","8.18","11","Long"`,
      '"2026-03-06","9:00 AM \u2013 5:00 PM","","","8.00","","","No clock-out"',
    ])
  })

  it('prints the page through the browser', async () => {
    const print = vi.fn()
    vi.stubGlobal('print', print)
    const { user } = open()
    await user.click(run())
    await user.click(await screen.findByRole('button', { name: 'Print' }))
    expect(print).toHaveBeenCalledOnce()
  })

  it('a failed run leaves no rows and the prompt, with no message', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user } = open({ 'GET /api/reports/staff-hours': { status: 500, body: { error: 'Database unavailable.' } } })
    await user.click(run())
    await waitFor(() => expect(run()).toHaveProperty('disabled', false))
    expect(screen.getByText(EMPTY)).toBeTruthy()
    expect(screen.queryByText('Database unavailable.')).toBeNull()
    expect(screen.queryByRole('button', { name: 'Print' })).toBeNull()
  })

  it('a run that returns nothing shows the prompt; choosing another kind hides the last table', async () => {
    const { user } = open({ 'GET /api/reports/unfilled-shifts': { body: [] } })
    await user.click(run())
    await screen.findByRole('table', { name: 'Staff Hours' })
    await user.selectOptions(screen.getByLabelText('Report type'), 'Unfilled Shifts')
    expect(screen.queryByRole('table')).toBeNull()
    await user.click(run())
    await waitFor(() => expect(run()).toHaveProperty('disabled', false))
    expect(screen.getByText(EMPTY)).toBeTruthy()
  })

  it('leaves out "Client Visits" while client tracking is off', () => {
    useFeatureFlags.setState({ clientsEnabled: false })
    open()
    const options = within(screen.getByLabelText('Report type')).getAllByRole('option').map((o) => o.textContent)
    expect(options).toEqual(['Staff Hours', 'Unfilled Shifts', 'Shift Roster', 'Shift Variance'])
  })
})
