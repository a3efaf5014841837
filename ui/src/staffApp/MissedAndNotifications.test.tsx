import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it } from 'vitest'
import { stubService, type RouteTable } from '../testService'
import { bodyOf, renderAt, resetStaffApp, SESSION, SETTINGS, signedInAt } from './staffFixtures.test-util'
import type { MissedShift } from './types'

beforeEach(resetStaffApp)

const BASE: RouteTable = {
  'GET /api/staff-app/me': { body: SESSION },
  'GET /api/staff-app/orgs/o1/settings': { body: SETTINGS },
}
const MISSED = '/api/staff-app/orgs/o1/missed-shifts'

const flag = (id: string, extra: Partial<MissedShift> = {}): MissedShift => ({
  id,
  shift_id: `shift-${id}`,
  start_at: '2026-12-14T14:00:00.000Z',
  end_at: '2026-12-14T18:00:00.000Z',
  timezone: 'America/New_York',
  client_name: 'Mrs Patel',
  location_name: 'Harbour House',
  service_type_name: null,
  flagged_at: '2026-12-14T18:15:00.000Z',
  staff_responded_at: null,
  staff_reason_code: null,
  staff_reason: null,
  resolution: 'pending',
  resolution_note: null,
  ...extra,
})

describe('Missed shifts', () => {
  it('sends an explanation with a reason code, and shows it afterwards', async () => {
    signedInAt()
    let explained = false
    const fetchMock = stubService({
      ...BASE,
      [`GET ${MISSED}`]: () => ({
        body: [
          explained
            ? flag('m1', { staff_responded_at: '2026-12-16T15:00:00.000Z', staff_reason_code: 'transport', staff_reason: 'Bus cancelled' })
            : flag('m1'),
          flag('m0', {
            start_at: '2026-12-10T14:00:00.000Z',
            end_at: '2026-12-10T18:00:00.000Z',
            staff_responded_at: '2026-12-11T09:00:00.000Z',
            staff_reason_code: 'flood',
            resolution: 'excused',
            resolution_note: 'Agreed by phone',
          }),
        ],
      }),
      [`POST ${MISSED}/m1/explanation`]: () => {
        explained = true
        return { body: {} }
      },
    })
    renderAt('/missed')
    const older = (await screen.findByText(/Thu 10 Dec/)).closest('li') as HTMLElement
    expect(within(older).getByText('Excused')).toBeTruthy()
    expect(within(older).getByText('flood')).toBeTruthy()
    expect(within(older).getByText("Manager's note: Agreed by phone")).toBeTruthy()
    expect(within(older).queryByRole('button', { name: 'Explain' })).toBeNull()

    const latest = screen.getByText(/Mon 14 Dec/).closest('li') as HTMLElement
    expect(within(latest).getByText('Needs review')).toBeTruthy()
    await userEvent.click(within(latest).getByRole('button', { name: 'Explain' }))
    await userEvent.click(within(latest).getByRole('button', { name: 'Send explanation' }))
    expect((await within(latest).findByRole('alert')).textContent).toBe('Choose what happened.')
    await userEvent.click(within(latest).getByLabelText('Transport problem'))
    await userEvent.type(within(latest).getByLabelText('Anything to add (optional)'), 'Bus cancelled')
    await userEvent.click(within(latest).getByRole('button', { name: 'Send explanation' }))

    // The form's own "Transport problem" label is there before the reload: wait for the sent reason.
    expect(await within(latest).findByText('“Bus cancelled”')).toBeTruthy()
    expect(within(latest).getByText('Transport problem')).toBeTruthy()
    expect(bodyOf(fetchMock, 'POST', `${MISSED}/m1/explanation`)).toEqual({ reason_code: 'transport', reason: 'Bus cancelled' })
  })

  it('keeps the explanation when the service refuses it', async () => {
    signedInAt()
    stubService({
      ...BASE,
      [`GET ${MISSED}`]: { body: [flag('m1')] },
      [`POST ${MISSED}/m1/explanation`]: { status: 409, body: { error: 'This missed shift has already been reviewed.' } },
    })
    renderAt('/missed')
    await userEvent.click(await screen.findByRole('button', { name: 'Explain' }))
    await userEvent.click(screen.getByLabelText('Off sick'))
    await userEvent.click(screen.getByRole('button', { name: 'Send explanation' }))
    expect((await screen.findByRole('alert')).textContent).toBe('This missed shift has already been reviewed.')
    expect((screen.getByLabelText('Off sick') as HTMLInputElement).checked).toBe(true)
  })

  it('says so when there is nothing', async () => {
    signedInAt()
    stubService({ ...BASE, [`GET ${MISSED}`]: { body: [] } })
    renderAt('/missed')
    expect(await screen.findByText('No missed shifts. Well done.')).toBeTruthy()
  })
})

describe('Notifications', () => {
  const note = (id: string, created_at: string, read: boolean) => ({ id, title: `Title ${id}`, body: `Body ${id}`, read, created_at })

  it('lists the newest first and marks an unread one read', async () => {
    signedInAt()
    const fetchMock = stubService({
      ...BASE,
      'GET /api/staff-app/notifications': {
        body: [note('old', '2026-12-14T15:00:00.000Z', true), note('new', '2026-12-16T14:55:00.000Z', false)],
      },
      'POST /api/staff-app/notifications/new/read': { status: 204 },
    })
    renderAt('/notifications')
    await screen.findByText('Title new')
    const rows = screen.getAllByRole('button').filter((b) => b.className.includes('sa-notification'))
    expect(rows.map((r) => r.textContent)).toEqual(['Title newNewBody new5 min ago', 'Title oldBody old2 days ago'])

    await userEvent.click(rows[1] as HTMLElement) // already read: nothing sent
    await userEvent.click(rows[0] as HTMLElement)
    await waitFor(() => expect(screen.queryByText('New')).toBeNull())
    const reads = fetchMock.mock.calls.filter(([, init]) => (init as RequestInit).method === 'POST')
    expect(reads.map(([url]) => new URL(url as string).pathname)).toEqual(['/api/staff-app/notifications/new/read'])
  })

  it('says so when there are none', async () => {
    signedInAt()
    stubService({ ...BASE, 'GET /api/staff-app/notifications': { body: [] } })
    renderAt('/notifications')
    expect(await screen.findByText('No notifications')).toBeTruthy()
  })
})
