import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { stubService, type RouteTable } from '../../testService'
import { CopyWeekDialog } from './CopyWeekDialog'

// The window starts on Thursday 5 March 2026; last week is Thursday 26 February to Wednesday 4 March.
const THURSDAY = new Date(2026, 2, 5)

function open(routes: RouteTable) {
  const fetchMock = stubService(routes)
  const onDone = vi.fn()
  const onCancel = vi.fn()
  render(<CopyWeekDialog weekStart={THURSDAY} onDone={onDone} onCancel={onCancel} />)
  return { fetchMock, onDone, onCancel }
}

const sentBody = (fetchMock: ReturnType<typeof stubService>) => JSON.parse(String(fetchMock.mock.calls[0]?.[1]?.body))

beforeEach(() =>
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions: [] }),
)
afterEach(() => vi.unstubAllGlobals())

describe('CopyWeekDialog', () => {
  it('names both weeks and copies with assignments by default, then reports and closes as done', async () => {
    const { fetchMock, onDone, onCancel } = open({
      'POST /api/shifts/copy-week': {
        body: { shifts_created: 1, duplicates_skipped: 2, assignments_copied: 1, assignments_skipped: 0 },
      },
    })
    expect(screen.getByRole('dialog', { name: 'Copy last week' }).textContent).toContain(
      'Copy shifts from Feb 26 – Mar 4 into Mar 5 – Mar 11 as drafts.',
    )
    expect(screen.getByText('Feb 26 – Mar 4').tagName).toBe('STRONG')
    expect((screen.getByRole('checkbox', { name: /Copy staff assignments/ }) as HTMLInputElement).checked).toBe(true)

    await userEvent.click(screen.getByRole('button', { name: 'Copy shifts' }))

    expect(sentBody(fetchMock)).toEqual({
      source_week_start: '2026-02-26',
      target_week_start: '2026-03-05',
      copy_assignments: true,
    })
    const headline = await screen.findByText(/copied as drafts into/)
    expect(headline.textContent).toBe('1 shift copied as drafts into Mar 5 – Mar 11.')
    expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toEqual([
      '2 skipped — an identical shift already exists in this week.',
      '1 staff assignment carried over.',
      'Review the drafts, then publish to notify staff.',
    ])
    // Closing the result view counts as Done.
    await userEvent.click(screen.getByRole('button', { name: 'Close' }))
    await userEvent.click(screen.getByRole('button', { name: 'Done' }))
    expect(onDone).toHaveBeenCalledTimes(2)
    expect(onCancel).not.toHaveBeenCalled()
  })

  it('sends copy_assignments false when the box is cleared', async () => {
    const { fetchMock } = open({
      'POST /api/shifts/copy-week': {
        body: { shifts_created: 0, duplicates_skipped: 0, assignments_copied: 0, assignments_skipped: 0 },
      },
    })
    await userEvent.click(screen.getByRole('checkbox', { name: /Copy staff assignments/ }))
    await userEvent.click(screen.getByRole('button', { name: 'Copy shifts' }))
    await screen.findByText('Review the drafts, then publish to notify staff.')
    expect(sentBody(fetchMock).copy_assignments).toBe(false)
  })

  it.each([
    ['the service text', { status: 403, body: { error: 'You do not have permission.' } }, 'You do not have permission.'],
    ['the fallback without a reply', null, 'Failed to copy week'],
  ])('a failure shows %s and stays open; closing then cancels', async (_, reply, text) => {
    const { onDone, onCancel } = open({
      'POST /api/shifts/copy-week': () => {
        if (reply === null) throw new TypeError('Failed to fetch')
        return reply
      },
    })
    await userEvent.click(screen.getByRole('button', { name: 'Copy shifts' }))
    expect((await screen.findByRole('alert')).textContent).toBe(text)
    expect(screen.getByRole('button', { name: 'Copy shifts' })).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(onCancel).toHaveBeenCalledOnce()
    expect(onDone).not.toHaveBeenCalled()
  })

  it('shows "Copying…" while the copy runs', async () => {
    let release: (value: Response) => void = () => {}
    vi.stubGlobal('fetch', vi.fn(() => new Promise<Response>((resolve) => (release = resolve))))
    render(<CopyWeekDialog weekStart={THURSDAY} onDone={vi.fn()} onCancel={vi.fn()} />)
    await userEvent.click(screen.getByRole('button', { name: 'Copy shifts' }))
    expect((screen.getByRole('button', { name: 'Copying…' }) as HTMLButtonElement).disabled).toBe(true)
    release(
      new Response(JSON.stringify({ shifts_created: 3, duplicates_skipped: 0, assignments_copied: 0, assignments_skipped: 0 }), {
        headers: { 'Content-Type': 'application/json' },
      }),
    )
    expect((await screen.findByText(/copied as drafts/)).textContent).toBe('3 shifts copied as drafts into Mar 5 – Mar 11.')
  })
})
