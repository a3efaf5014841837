import { screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it } from 'vitest'
import { stubService, type RouteTable } from '../testService'
import { bodyOf, myShift, renderAt, resetStaffApp, SESSION, SETTINGS, signedInAt } from './staffFixtures.test-util'
import type { OpenShift, SwapRequest, TimeOffRequest } from './types'

beforeEach(resetStaffApp)

const BASE: RouteTable = {
  'GET /api/staff-app/me': { body: SESSION },
  'GET /api/staff-app/orgs/o1/settings': { body: SETTINGS },
}
const ORG_PATH = '/api/staff-app/orgs/o1'

const openShift = (id: string, extra: Partial<OpenShift> = {}): OpenShift => {
  const { clock_state: _unused, ...shift } = myShift(id, '2026-12-18T14:00:00.000Z', '2026-12-18T22:00:00.000Z')
  return { ...shift, outside_availability: false, would_exceed_weekly_limit: false, my_claim_status: null, ...extra }
}

function card(text: string | RegExp): HTMLElement {
  const item = screen.getByText(text).closest('li')
  if (item === null) throw new Error(`no card for ${String(text)}`)
  return item
}

describe('Open shifts', () => {
  it('shows the advisory flags and the caller’s claim', async () => {
    signedInAt()
    stubService({
      ...BASE,
      [`GET ${ORG_PATH}/open-shifts`]: {
        body: [
          openShift('a', { outside_availability: true, would_exceed_weekly_limit: true }),
          openShift('b', { start_at: '2026-12-19T14:00:00.000Z', end_at: '2026-12-19T18:00:00.000Z', my_claim_status: 'pending', my_claim_id: 'c9' }),
        ],
      },
    })
    renderAt('/open-shifts')
    const first = (await screen.findByText(/Fri 18 Dec/)).closest('li') as HTMLElement
    expect(within(first).getByText('Outside availability')).toBeTruthy()
    expect(within(first).getByText('Overtime risk')).toBeTruthy()
    expect(within(first).getByRole('button', { name: 'Claim this shift' })).toBeTruthy()
    const second = card(/Sat 19 Dec/)
    expect(within(second).getByText('Pending')).toBeTruthy()
    expect(within(second).queryByText('Overtime risk')).toBeNull()
    expect(within(second).queryByRole('button', { name: 'Claim this shift' })).toBeNull()
    expect(within(second).getByRole('button', { name: 'Withdraw claim' })).toBeTruthy()
  })

  it('claims with a note, keeps the note when refused, and withdraws the new claim', async () => {
    signedInAt()
    let claims = 0
    let status: string | null = null
    const fetchMock = stubService({
      ...BASE,
      [`GET ${ORG_PATH}/open-shifts`]: () => ({ body: [openShift('a', { my_claim_status: status })] }),
      [`POST ${ORG_PATH}/claims`]: () => {
        claims += 1
        if (claims === 1) return { status: 409, body: { error: 'This shift has already started.' } }
        status = 'pending'
        return { status: 201, body: { id: 'c1', shift_id: 'a', status: 'pending', note: 'Happy to help' } }
      },
      [`DELETE ${ORG_PATH}/claims/c1`]: () => {
        status = 'cancelled'
        return { status: 204 }
      },
    })
    renderAt('/open-shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Claim this shift' }))
    await userEvent.type(screen.getByLabelText('Note (optional)'), ' Happy to help ')
    await userEvent.click(screen.getByRole('button', { name: 'Send claim' }))
    expect((await screen.findByRole('alert')).textContent).toBe('This shift has already started.')
    expect((screen.getByLabelText('Note (optional)') as HTMLTextAreaElement).value).toBe(' Happy to help ')

    await userEvent.click(screen.getByRole('button', { name: 'Send claim' }))
    expect(await screen.findByText('You asked for this shift. A manager will decide.')).toBeTruthy()
    expect(bodyOf(fetchMock, 'POST', `${ORG_PATH}/claims`)).toEqual({ shift_id: 'a', note: 'Happy to help' })

    await userEvent.click(screen.getByRole('button', { name: 'Withdraw claim' }))
    expect(await screen.findByText('You withdrew your claim.')).toBeTruthy()
    expect(screen.getByRole('button', { name: 'Claim this shift' })).toBeTruthy()
  })

  it('says so when nothing is open', async () => {
    signedInAt()
    stubService({ ...BASE, [`GET ${ORG_PATH}/open-shifts`]: { body: [] } })
    renderAt('/open-shifts')
    expect(await screen.findByText('No open shifts right now.')).toBeTruthy()
  })
})

const swap = (id: string, extra: Partial<SwapRequest>): SwapRequest => ({
  id,
  status: 'pending',
  requester_staff_id: 'st-me',
  requester_name: 'Ann Lee',
  target_staff_id: null,
  target_name: null,
  shift_id: 's1',
  shift_start_at: '2026-12-18T14:00:00.000Z',
  shift_end_at: '2026-12-18T22:00:00.000Z',
  timezone: 'America/New_York',
  location_name: 'Harbour House',
  service_type_name: 'Personal care',
  note: null,
  created_at: '2026-12-10T10:00:00.000Z',
  ...extra,
})

describe('Swaps', () => {
  const MY_SHIFTS = [
    myShift('s1', '2026-12-18T14:00:00.000Z', '2026-12-18T22:00:00.000Z'),
    myShift('s2', '2026-12-19T14:00:00.000Z', '2026-12-19T22:00:00.000Z'),
    myShift('s0', '2026-12-16T13:00:00.000Z', '2026-12-16T20:00:00.000Z'), // already started
  ]

  it('asks a named colleague to cover a shift not already offered', async () => {
    signedInAt()
    const fetchMock = stubService({
      ...BASE,
      [`GET ${ORG_PATH}/swap-requests`]: { body: [swap('w1', {})] },
      [`GET ${ORG_PATH}/shifts`]: { body: MY_SHIFTS },
      [`GET ${ORG_PATH}/colleagues`]: { body: [{ staff_id: 'st-bo', full_name: 'Bo Diaz' }] },
      [`POST ${ORG_PATH}/swap-requests`]: { status: 201, body: swap('w2', { shift_id: 's2' }) },
    })
    renderAt('/swaps')
    await userEvent.click(await screen.findByRole('button', { name: 'Ask for cover' }))
    const shiftSelect = (await screen.findByLabelText('Shift')) as HTMLSelectElement
    // s1 is already offered and s0 has started: only s2 is left.
    expect([...shiftSelect.options].map((o) => o.value)).toEqual(['s2'])
    await userEvent.selectOptions(screen.getByLabelText('Who should cover'), 'st-bo')
    await userEvent.type(screen.getByLabelText('Note (optional)'), 'Exam day')
    await userEvent.click(screen.getByRole('button', { name: 'Send request' }))
    await waitFor(() =>
      expect(bodyOf(fetchMock, 'POST', `${ORG_PATH}/swap-requests`)).toEqual({ shift_id: 's2', target_staff_id: 'st-bo', note: 'Exam day' }),
    )
  })

  it('offers only "anyone" without a colleague list, and keeps the form when refused', async () => {
    signedInAt()
    const fetchMock = stubService({
      ...BASE,
      [`GET ${ORG_PATH}/swap-requests`]: { body: [] },
      [`GET ${ORG_PATH}/shifts`]: { body: MY_SHIFTS },
      [`POST ${ORG_PATH}/swap-requests`]: { status: 409, body: { error: 'That shift has already started.' } },
    })
    renderAt('/swaps')
    expect(await screen.findByText('No swap requests.')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Ask for cover' }))
    const who = (await screen.findByLabelText('Who should cover')) as HTMLSelectElement
    expect([...who.options].map((o) => o.textContent)).toEqual(['Anyone who can take it'])
    await userEvent.click(screen.getByRole('button', { name: 'Send request' }))
    expect((await screen.findByRole('alert')).textContent).toBe('That shift has already started.')
    expect(screen.getByRole('button', { name: 'Send request' })).toBeTruthy()
    expect(bodyOf(fetchMock, 'POST', `${ORG_PATH}/swap-requests`)).toEqual({ shift_id: 's1' })
  })

  it('answers requests addressed to me and withdraws my own', async () => {
    signedInAt()
    const calls: string[] = []
    const answer = (name: string) => () => {
      calls.push(name)
      return { body: {} }
    }
    stubService({
      ...BASE,
      [`GET ${ORG_PATH}/swap-requests`]: {
        body: [
          swap('mine', { target_staff_id: 'st-bo', target_name: 'Bo Diaz' }),
          swap('to-me', { requester_staff_id: 'st-bo', requester_name: 'Bo Diaz', target_staff_id: 'st-me', target_name: 'Ann Lee' }),
          swap('to-anyone', { requester_staff_id: 'st-cy', requester_name: 'Cy Ode' }),
        ],
      },
      [`POST ${ORG_PATH}/swap-requests/to-me/decline`]: answer('decline to-me'),
      [`POST ${ORG_PATH}/swap-requests/to-anyone/accept`]: answer('accept to-anyone'),
      [`DELETE ${ORG_PATH}/swap-requests/mine`]: () => {
        calls.push('withdraw mine')
        return { status: 204 }
      },
    })
    renderAt('/swaps')
    const toMe = (await screen.findByText('Bo Diaz asks you to cover')).closest('li') as HTMLElement
    const toAnyone = card('Cy Ode asks anyone to cover')
    const mine = card('You asked Bo Diaz to cover')
    expect(within(toAnyone).queryByRole('button', { name: 'Decline' })).toBeNull()
    expect(within(mine).queryByRole('button', { name: 'Accept' })).toBeNull()

    await userEvent.click(within(toMe).getByRole('button', { name: 'Decline' }))
    await userEvent.click(within(toAnyone).getByRole('button', { name: 'Accept' }))
    await userEvent.click(within(mine).getByRole('button', { name: 'Withdraw' }))
    await waitFor(() => expect(calls).toEqual(['decline to-me', 'accept to-anyone', 'withdraw mine']))
  })
})

const timeOff = (id: string, extra: Partial<TimeOffRequest>): TimeOffRequest => ({
  id,
  kind: 'vacation',
  reason: null,
  start_date: '2026-12-28',
  end_date: '2026-12-30',
  status: 'pending',
  created_at: '2026-12-01T10:00:00.000Z',
  ...extra,
})

describe('Time off', () => {
  it('lists my requests and withdraws the ones still allowed', async () => {
    signedInAt()
    let withdrawn = false
    stubService({
      ...BASE,
      [`GET ${ORG_PATH}/time-off`]: () => ({
        body: [
          timeOff('t1', { status: withdrawn ? 'cancelled' : 'pending', reason: 'Family visit' }),
          timeOff('t2', { status: 'approved', start_date: '2026-12-16', end_date: '2026-12-16', kind: 'sick' }),
        ],
      }),
      [`DELETE ${ORG_PATH}/time-off/t1`]: () => {
        withdrawn = true
        return { status: 204 }
      },
    })
    renderAt('/time-off')
    const range = (await screen.findByText('Mon 28 Dec – Wed 30 Dec')).closest('li') as HTMLElement
    expect(within(range).getByText('“Family visit”')).toBeTruthy()
    // Approved and already started: no withdrawal.
    expect(within(card('Wed 16 Dec')).queryByRole('button', { name: 'Withdraw' })).toBeNull()
    await userEvent.click(within(range).getByRole('button', { name: 'Withdraw' }))
    expect(await within(range).findByText('Cancelled')).toBeTruthy()
  })

  it('checks the dates on the phone, then shows the service’s refusal without losing the input', async () => {
    signedInAt()
    const fetchMock = stubService({
      ...BASE,
      [`GET ${ORG_PATH}/time-off`]: { body: [timeOff('t1', {})] },
      [`POST ${ORG_PATH}/time-off`]: { status: 409, body: { error: 'This request overlaps another of yours.' } },
    })
    renderAt('/time-off')
    await userEvent.click(await screen.findByRole('button', { name: 'Request time off' }))
    const first = screen.getByLabelText('First day') as HTMLInputElement
    const last = screen.getByLabelText('Last day') as HTMLInputElement
    expect([first.value, last.value]).toEqual(['2026-12-16', '2026-12-16'])

    await userEvent.clear(first)
    await userEvent.type(first, '2026-12-15')
    await userEvent.click(screen.getByRole('button', { name: 'Send request' }))
    expect((await screen.findByRole('alert')).textContent).toBe("Time off can't start in the past.")

    await userEvent.clear(first)
    await userEvent.type(first, '2026-12-29')
    expect(last.value).toBe('2026-12-29')
    await userEvent.click(screen.getByRole('button', { name: 'Send request' }))
    expect((await screen.findByRole('alert')).textContent).toBe('These days overlap a request you already have.')

    await userEvent.clear(first)
    await userEvent.type(first, '2027-01-04')
    await userEvent.clear(last)
    await userEvent.type(last, '2027-01-06')
    await userEvent.selectOptions(screen.getByLabelText('Kind'), 'personal')
    await userEvent.type(screen.getByLabelText('Reason (optional)'), 'Moving house')
    await userEvent.click(screen.getByRole('button', { name: 'Send request' }))
    expect((await screen.findByRole('alert')).textContent).toBe('This request overlaps another of yours.')
    expect(bodyOf(fetchMock, 'POST', `${ORG_PATH}/time-off`)).toEqual({
      kind: 'personal',
      start_date: '2027-01-04',
      end_date: '2027-01-06',
      reason: 'Moving house',
    })
    expect((screen.getByLabelText('Reason (optional)') as HTMLTextAreaElement).value).toBe('Moving house')
  })

  it('is hidden when the organisation takes time off elsewhere', async () => {
    signedInAt()
    stubService({ ...BASE, 'GET /api/staff-app/orgs/o1/settings': { body: { ...SETTINGS, mobile_time_off_enabled: false } }, [`GET ${ORG_PATH}/time-off`]: { body: [] } })
    renderAt('/time-off')
    expect(await screen.findByText('Your organisation takes time-off requests outside this app.')).toBeTruthy()
    expect(screen.queryByRole('link', { name: 'Time off' })).toBeNull()
  })
})
