import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { stubService, type RouteTable } from '../../testService'
import type { ShiftDetailRow } from '../types'
import { ShiftList } from './ShiftList'
import { detailRow } from './testRows'

// Sixty shifts on sixty days from 1 March 2026 (one a day, so each row's label
// is unique): three drafts, one cancelled, the rest published; the org zone is UTC.
const DAY = 86_400_000
const ROWS: ShiftDetailRow[] = Array.from({ length: 61 }, (_, i) =>
  detailRow({
    shift_id: `sh${i + 1}`,
    start_at: new Date(Date.UTC(2026, 2, 1, 14) + i * DAY).toISOString(),
    end_at: new Date(Date.UTC(2026, 2, 1, 22) + i * DAY).toISOString(),
    status: i < 3 ? 'draft' : i === 60 ? 'cancelled' : 'published',
    client_name: i % 2 === 0 ? 'Acme' : 'Birch',
    staff_names: i === 0 ? 'Ann Lee, Bo Diaz, Cy Old, Di Fox, Ed Lu' : null,
  }),
)

function signIn(canEdit: boolean) {
  useSession.setState({
    token: 't',
    userId: 'me',
    fullName: 'Me',
    role: canEdit ? 'scheduler' : 'office_user',
    orgId: 'org1',
    permissions: canEdit ? ['shifts.edit'] : ['reports.view'],
  })
}

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({ 'GET /api/shifts/details': { body: ROWS }, ...routes })
  const onOpenShift = vi.fn()
  render(<ShiftList onOpenShift={onOpenShift} initialRange={{ from: '2026-03-01', to: '2026-04-30' }} />)
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => {
      const path = new URL(url).pathname
      const method = init?.method ?? 'GET'
      return key.endsWith('*') ? `${method} ${path}`.startsWith(key.slice(0, -1)) : `${method} ${path}` === key
    })
  const bodies = (key: string) => calls(key).map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup(), fetchMock, calls, bodies, onOpenShift }
}

const rowOf = (date: string) => screen.getByRole('row', { name: `Shift ${date}` })
const checkboxOf = (date: string) => screen.getByRole('checkbox', { name: `Select shift ${date}` })
const bar = () => screen.getByRole('toolbar', { name: 'Selected shifts' })

describe('ShiftList', () => {
  beforeEach(() => signIn(true))
  afterEach(() => vi.unstubAllGlobals())

  it('loads the device-local range and shows the first page without cancelled shifts', async () => {
    const { fetchMock } = open()
    expect(screen.getByText('Loading…')).toBeTruthy()
    expect(screen.getByText('Loading shifts…')).toBeTruthy()
    await screen.findByText('60 shifts')
    const url = new URL(String(fetchMock.mock.calls[0]?.[0]))
    expect(url.searchParams.get('from')).toBe('2026-03-01T05:00:00.000Z')
    expect(url.searchParams.get('to')).toBe('2026-05-01T03:59:59.000Z')
    expect(screen.getByText('Showing 1–25 of 60')).toBeTruthy()
    expect(screen.getByText('Page 1 of 3')).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Clear' })).toBeTruthy()
    const first = within(rowOf('Sun, Mar 1'))
    expect(first.getByText('2:00 PM – 10:00 PM UTC')).toBeTruthy()
    expect(first.getByText('Draft')).toBeTruthy()
    expect(first.getByText('+1')).toBeTruthy()
    expect(first.getByTitle('Ann Lee').textContent).toBe('AL')
    expect(within(rowOf('Mon, Mar 2')).getByText('Unassigned')).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Export 60 shifts' })).toBeTruthy()
  })

  it('filters, returns to page 1 and clears the selection on every filter change', async () => {
    const { user } = open()
    await screen.findByText('60 shifts')
    await user.click(screen.getByRole('button', { name: 'Next page' }))
    expect(screen.getByText('Showing 26–50 of 60')).toBeTruthy()
    await user.click(checkboxOf('Fri, Mar 27'))
    expect(screen.getByText('1 shift selected')).toBeTruthy()

    await user.selectOptions(screen.getByRole('combobox', { name: 'Client' }), 'Acme')
    expect(screen.getByText('30 shifts')).toBeTruthy()
    expect(screen.getByText('Page 1 of 2')).toBeTruthy()
    expect(screen.queryByRole('toolbar')).toBeNull()

    await user.click(screen.getByRole('button', { name: 'Draft' }))
    await user.type(screen.getByRole('searchbox', { name: 'Search shifts…' }), 'bo diaz')
    expect(screen.getByText('No shifts match your filters')).toBeTruthy()
    expect(screen.getByText('No results')).toBeTruthy()

    await user.click(screen.getByRole('button', { name: 'Clear' }))
    await user.click(screen.getByRole('button', { name: 'Cancelled' }))
    expect(screen.getByText('61 shifts')).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull()
  })

  it('opens a row by click or Enter, but not through its checkbox', async () => {
    const { user, onOpenShift } = open()
    await screen.findByText('60 shifts')
    await user.click(within(rowOf('Tue, Mar 3')).getByText('Draft'))
    expect(onOpenShift).toHaveBeenLastCalledWith('sh3')
    await user.click(checkboxOf('Tue, Mar 3'))
    expect(onOpenShift).toHaveBeenCalledTimes(1)
    rowOf('Wed, Mar 4').focus()
    await user.keyboard('{Enter}')
    expect(onOpenShift).toHaveBeenLastCalledWith('sh4')
  })

  it('selects the page, offers every matching shift, and approves all 60 for payroll', async () => {
    const { user, bodies, calls } = open({ 'POST /api/shifts/approve': { body: { updated: 60 } } })
    await screen.findByText('60 shifts')
    const pageBox = screen.getByRole('checkbox', { name: 'Select this page' }) as HTMLInputElement
    await user.click(checkboxOf('Sun, Mar 1'))
    expect(pageBox.indeterminate).toBe(true)
    await user.click(pageBox)
    expect(pageBox.checked).toBe(true)
    expect(screen.getByText(/All 25 shifts on this page are selected\./)).toBeTruthy()

    await user.click(screen.getByRole('button', { name: 'Select all 60 shifts matching your filters' }))
    expect(screen.getByText(/All 60 shifts are selected\./)).toBeTruthy()
    expect(within(bar()).getByText('60 shifts selected')).toBeTruthy()
    expect(within(bar()).getByRole('button', { name: 'Publish 3 drafts' })).toBeTruthy()

    await user.click(within(bar()).getByRole('button', { name: 'Payroll' }))
    await waitFor(() => expect(calls('GET /api/shifts/details')).toHaveLength(2))
    expect(bodies('POST /api/shifts/approve')).toEqual([
      { shift_ids: ROWS.slice(0, 60).map((r) => r.shift_id), approval_type: 'payroll', approved: true },
    ])
    expect(screen.queryByRole('toolbar')).toBeNull()
  })

  it('"Approve both" sends both approvals and reports a failure with the service text', async () => {
    const { user, bodies } = open({
      'POST /api/shifts/approve': (init) =>
        String(init.body).includes('billing') ? { status: 400, body: { error: 'shift_ids includes a shift that is not known.' } } : {},
    })
    await screen.findByText('60 shifts')
    await user.click(checkboxOf('Mon, Mar 2'))
    await user.click(checkboxOf('Tue, Mar 3'))
    await user.click(within(bar()).getByRole('button', { name: 'Approve both' }))
    expect(
      (await screen.findByRole('alert')).textContent,
    ).toContain('2 of 2 shifts could not be approved. shift_ids includes a shift that is not known.')
    expect(bodies('POST /api/shifts/approve').map((b) => (b as { approval_type: string }).approval_type).sort()).toEqual([
      'billing',
      'payroll',
    ])
  })

  it('publishes only the drafts of the selection, one call each, and counts the failures', async () => {
    const { user, calls, bodies } = open({
      'POST /api/shifts/sh1/publish': {},
      'POST /api/shifts/sh2/publish': { status: 409, body: { error: 'That shift cannot be changed any more.' } },
      'POST /api/shifts/sh3/publish': {},
    })
    await screen.findByText('60 shifts')
    for (const date of ['Sun, Mar 1', 'Mon, Mar 2', 'Tue, Mar 3', 'Wed, Mar 4', 'Thu, Mar 5']) await user.click(checkboxOf(date))
    await user.click(within(bar()).getByRole('button', { name: 'Publish 3 drafts' }))
    expect((await screen.findByRole('alert')).textContent).toContain(
      '1 of 3 shifts could not be published. That shift cannot be changed any more.',
    )
    expect(calls('POST /api/shifts/*').map(([url]) => new URL(url).pathname).sort()).toEqual([
      '/api/shifts/sh1/publish',
      '/api/shifts/sh2/publish',
      '/api/shifts/sh3/publish',
    ])
    expect(bodies('POST /api/shifts/sh1/publish')).toEqual([{ scope: 'this_only' }])
  })

  it('asks before cancelling the selection, then cancels each shift as this occurrence only', async () => {
    const { user, calls } = open({ 'DELETE /api/shifts/sh4': { status: 204 }, 'DELETE /api/shifts/sh5': { status: 204 } })
    await screen.findByText('60 shifts')
    await user.click(checkboxOf('Wed, Mar 4'))
    await user.click(checkboxOf('Thu, Mar 5'))
    await user.click(within(bar()).getByRole('button', { name: 'Delete 2' }))
    const dialog = screen.getByRole('dialog')
    expect(within(dialog).getByText('Delete 2 shifts?')).toBeTruthy()
    expect(
      within(dialog).getByText('Recurring shifts will only cancel this occurrence. This action cannot be undone.'),
    ).toBeTruthy()
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    const deletes = calls('DELETE /api/shifts/*')
    expect(deletes.map(([url]) => new URL(url).pathname)).toEqual(['/api/shifts/sh4', '/api/shifts/sh5'])
    expect(deletes.map(([, init]) => JSON.parse(String(init?.body)))).toEqual([
      { scope: 'this_only', reason: null, mode: 'cancel' },
      { scope: 'this_only', reason: null, mode: 'cancel' },
    ])
    expect(screen.queryByRole('alert')).toBeNull()
  })

  it('exports the filtered rows, or the selection, as a dated CSV download', async () => {
    const saved: { name: string; blob: Blob }[] = []
    let lastBlob: Blob | null = null
    // jsdom has no object URLs; this file's environment is its own, so plain stand-ins do.
    URL.createObjectURL = (blob: Blob) => ((lastBlob = blob), 'blob:export')
    URL.revokeObjectURL = () => {}
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      saved.push({ name: this.download, blob: lastBlob as Blob })
    })
    const { user, bodies } = open({ 'POST /api/shifts/export': { body: 'Shift ID\r\nsh1' } })
    await screen.findByText('60 shifts')
    await user.click(screen.getByRole('button', { name: 'Export 60 shifts' }))
    await waitFor(() => expect(saved).toHaveLength(1))
    expect(saved[0]?.name).toMatch(/^shifts-export-\d{4}-\d{2}-\d{2}\.csv$/)
    expect(saved[0]?.blob.type).toBe('text/csv')
    expect(await saved[0]?.blob.text()).toBe('Shift ID\r\nsh1')

    await user.click(checkboxOf('Fri, Mar 6'))
    await user.click(within(bar()).getByRole('button', { name: 'Export' }))
    await waitFor(() => expect(saved).toHaveLength(2))
    expect(bodies('POST /api/shifts/export')).toEqual([
      { shift_ids: ROWS.slice(0, 60).map((r) => r.shift_id) },
      { shift_ids: ['sh6'] },
    ])
  })

  it('without shifts.edit offers only export on the selection', async () => {
    signIn(false)
    const { user } = open()
    await screen.findByText('60 shifts')
    await user.click(checkboxOf('Sun, Mar 1'))
    expect(within(bar()).getAllByRole('button').map((b) => b.textContent || b.getAttribute('aria-label'))).toEqual([
      'Export',
      'Clear selection',
    ])
  })

  it('says so when the range holds no shifts', async () => {
    open({ 'GET /api/shifts/details': { body: [] } })
    expect(await screen.findByText('No shifts in this date range')).toBeTruthy()
    expect(screen.getByText('0 shifts')).toBeTruthy()
    expect(screen.queryByRole('button', { name: /^Export/ })).toBeNull()
  })
})
