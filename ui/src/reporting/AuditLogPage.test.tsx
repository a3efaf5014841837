import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { stubService, type Route } from '../testService'
import type { AuditEntry } from './api'
import { AuditLogPage } from './AuditLogPage'
import { captureDownloads, downloadText } from './downloads.test-util'

// The device is in New York (vitest.config.ts): west of UTC.
const NOW = new Date('2026-03-18T15:00:00.000Z')

function entry(overrides: Partial<AuditEntry>): AuditEntry {
  return {
    id: 'a1',
    created_at: '2026-03-05T14:30:15.000Z',
    actor_name: 'Jo Park',
    action: 'updated',
    table_name: 'shifts',
    record_id: 'sh-1',
    old_data: null,
    new_data: null,
    ...overrides,
  }
}

const ENTRIES = [
  entry({ id: 'a1', action: 'staff_assigned', old_data: { staff: [] }, new_data: { staff: ['Ann Lee'] } }),
  entry({ id: 'a2', actor_name: null, action: 'published', new_data: { status: 'published' } }),
  entry({ id: 'a3', actor_name: 'Scheduler Agent', action: 'reopened', record_id: 'sh-3' }),
]

function open(reply: Route | (() => Route) = { body: ENTRIES }) {
  const fetchMock = stubService({ 'GET /api/audit-log': typeof reply === 'function' ? reply : () => reply })
  render(<AuditLogPage />)
  const queries = () => fetchMock.mock.calls.map(([url]) => Object.fromEntries(new URL(url).searchParams))
  return { user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime }), queries }
}

const PROMPT = 'Set filters and click Load to view audit history.'
const load = () => screen.getByRole('button', { name: 'Load' })
const entryRow = (id: string) => document.querySelector<HTMLTableRowElement>(`tr[data-entry-id="${id}"]`)!

let downloads: ReturnType<typeof captureDownloads>
beforeEach(() => {
  vi.useFakeTimers({ now: NOW, shouldAdvanceTime: true })
  downloads = captureDownloads()
})
afterEach(() => {
  downloads.restore()
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('AuditLogPage', () => {
  it('loads nothing until Load; then sends the range alone when no filter is chosen', async () => {
    const { user, queries } = open()
    expect(screen.getByText(PROMPT)).toBeTruthy()
    expect(queries()).toEqual([])
    await user.click(load())
    await screen.findByRole('table', { name: 'Audit log entries' })
    expect(queries()).toEqual([{ from: '2026-03-01T05:00:00.000Z', to: '2026-04-01T03:59:59.000Z' }])
    expect(screen.getByText('3 entries')).toBeTruthy()
  })

  it('sends the chosen action and table', async () => {
    const { user, queries } = open()
    await user.selectOptions(screen.getByLabelText('Action'), 'Staff Assigned')
    await user.selectOptions(screen.getByLabelText('Table'), 'shifts')
    await user.click(load())
    await screen.findByRole('table', { name: 'Audit log entries' })
    expect(queries()[0]).toMatchObject({ action: 'staff_assigned', table_name: 'shifts' })
  })

  it('shows each entry with its badge and actor, and opens before and after side by side', async () => {
    const { user } = open()
    await user.click(load())
    await screen.findByRole('table', { name: 'Audit log entries' })
    const texts = (id: string) => [...entryRow(id).cells].map((cell) => cell.textContent)
    expect(texts('a1')).toEqual(['', 'Mar 5, 2026 9:30 AM', 'Jo Park', 'Staff Assigned', 'shifts', 'sh-1'])
    expect(texts('a2').slice(2, 4)).toEqual(['System', 'Published'])
    expect(within(entryRow('a2')).getByText('System').className).toBe('audit-system')
    expect(within(entryRow('a2')).getByText('Published').className).toContain('green')
    expect(texts('a3').slice(2, 4)).toEqual(['Scheduler Agent', 'reopened'])
    expect(within(entryRow('a3')).getByText('reopened').className).toContain('grey')

    // Without before or after data a row has no chevron and does not open.
    expect(entryRow('a3').getAttribute('aria-expanded')).toBeNull()
    await user.click(entryRow('a3'))
    expect(document.querySelector('[data-detail-for="a3"]')).toBeNull()

    await user.click(entryRow('a1'))
    await user.click(entryRow('a2'))
    const first = document.querySelector<HTMLElement>('[data-detail-for="a1"]')!
    expect(within(first).getByRole('group', { name: 'Before' }).querySelector('pre')?.textContent).toBe('{\n  "staff": []\n}')
    expect(within(first).getByRole('group', { name: 'After' }).querySelector('pre')?.textContent).toBe(
      '{\n  "staff": [\n    "Ann Lee"\n  ]\n}',
    )
    const second = document.querySelector<HTMLElement>('[data-detail-for="a2"]')!
    expect(within(second).queryByRole('group', { name: 'Before' })).toBeNull()
    expect(within(second).getByRole('group', { name: 'After' })).toBeTruthy()

    await user.click(entryRow('a1'))
    expect(document.querySelector('[data-detail-for="a1"]')).toBeNull()
    expect(document.querySelector('[data-detail-for="a2"]')).not.toBeNull()
  })

  it('exports the action words, "System" and device-local seconds', async () => {
    const { user } = open()
    await user.click(load())
    await user.click(await screen.findByRole('button', { name: 'Export CSV' }))
    expect(downloads.downloads.map((d) => d.fileName)).toEqual(['audit-log.csv'])
    expect((await downloadText(downloads.downloads[0]!)).split('\n')).toEqual([
      '"Timestamp","Actor","Action","Table","Record ID"',
      '"2026-03-05 09:30:15","Jo Park","staff_assigned","shifts","sh-1"',
      '"2026-03-05 09:30:15","System","published","shifts","sh-1"',
      '"2026-03-05 09:30:15","Scheduler Agent","reopened","shifts","sh-3"',
    ])
  })

  it.each([
    ['an empty list', { body: [] }, 'No audit log entries found for the selected filters.'],
    ['a refusal', { status: 400, body: { error: 'The range is longer than 400 days.' } }, 'The range is longer than 400 days.'],
  ] as [string, Route, string][])('after %s shows its state and no Export', async (_case, reply, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user } = open(reply)
    await user.click(load())
    expect(await screen.findByText(text)).toBeTruthy()
    expect(screen.queryByText(PROMPT)).toBeNull()
    expect(screen.queryByRole('button', { name: 'Export CSV' })).toBeNull()
  })

  it('each Load clears the shown entries and the error first', async () => {
    let fail = true
    const { user } = open(() => (fail ? { status: 500, body: { error: 'Try later.' } } : { body: ENTRIES }))
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await user.click(load())
    expect((await screen.findByRole('alert')).textContent).toBe('Try later.')
    fail = false
    await user.click(load())
    await screen.findByRole('table', { name: 'Audit log entries' })
    expect(screen.queryByRole('alert')).toBeNull()
    await waitFor(() => expect(load()).toHaveProperty('disabled', false))
  })
})
