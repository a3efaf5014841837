import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import { MemoryRouter, Route, Routes } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { resetZoneCacheForTests, setOrgTimeZone } from '../frame/timeZones'
import { useSession } from '../frame/session/sessionStore'
import { testShift } from '../scheduling/timeGrid/testShifts'
import type { Shift } from '../scheduling/types'
import { stubService, type RouteTable } from '../testService'
import type { Staff } from './api'
import { StaffDetailPage } from './StaffDetailPage'

// Today is Wednesday, March 4, 2026, 10:00 in New York (the test machine's zone).
const NOW = new Date('2026-03-04T15:00:00.000Z')

const ANN: Staff = {
  id: 'st1',
  full_name: 'Ann Lee',
  email: 'ann@example.com',
  phone: '555 0101',
  employment_type: 'Part-time',
  active: true,
  skills: ['CPR', 'Driving'],
  user_id: null,
}
const MON_TO_FRI = [0, 1, 2, 3, 4].map((day_of_week) => ({ day_of_week, start_time: '09:00:00', end_time: '17:00:00' }))

const VISIT = testShift({ id: 'visit', start_at: '2026-03-04T14:00:00.000Z', end_at: '2026-03-04T16:00:00.000Z', client_id: 'c1', service_type_id: 't1', notes: 'Ring twice' })
const TYPED = testShift({ id: 'typed', start_at: '2026-03-05T14:00:00.000Z', end_at: '2026-03-05T16:00:00.000Z', service_type_id: 't1' })
const BARE = testShift({ id: 'bare', start_at: '2026-03-10T14:00:00.000Z', end_at: '2026-03-10T16:00:00.000Z' })
const NEXT_WEEK = testShift({ id: 'later', start_at: '2026-03-12T14:00:00.000Z', end_at: '2026-03-12T16:00:00.000Z' })

// Replies of the shift range call, one per call in order; a test may swap the function.
let shiftReplies: Shift[][] = []
let shiftsFor = (): Shift[] => shiftReplies.shift() ?? []

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({
    'GET /api/staff/st1': { body: ANN },
    'GET /api/staff/st1/availability': { body: MON_TO_FRI },
    'GET /api/clients': { body: [{ id: 'c1', full_name: 'Ada Home', active: true }] },
    'GET /api/service-types': { body: [{ id: 't1', name: 'Personal care', color: null, active: true, required_skills: [] }] },
    'GET /api/shifts/for-staff/st1': () => ({ body: shiftsFor() }),
    ...routes,
  })
  render(
    <MemoryRouter initialEntries={['/staff/st1']}>
      <Routes>
        <Route path="/staff/:id" element={<StaffDetailPage />} />
        <Route path="/staff" element={<p>Staff list</p>} />
      </Routes>
    </MemoryRouter>,
  )
  const shiftRanges = () =>
    fetchMock.mock.calls
      .map(([url]) => new URL(url))
      .filter((url) => url.pathname === '/api/shifts/for-staff/st1')
      .map((url) => `${url.searchParams.get('from')} … ${url.searchParams.get('to')}`)
  return { fetchMock, shiftRanges }
}

const block = (id: string) => document.querySelector<HTMLElement>(`[data-shift-id="${id}"]`)

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(NOW)
  setOrgTimeZone('America/New_York')
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'manager', orgId: 'org1', permissions: [] })
  shiftReplies = [[VISIT, TYPED, BARE]]
  shiftsFor = () => shiftReplies.shift() ?? []
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  resetZoneCacheForTests()
})

describe('Staff detail page', () => {
  it('shows the particulars and today plus six days of shifts, labelled by client and service type', async () => {
    const { shiftRanges } = open()
    expect(screen.getByText('Loading…')).toBeTruthy()
    await screen.findByRole('heading', { name: 'Ann Lee' })

    expect(screen.getByRole('link', { name: 'Back to staff' }).getAttribute('href')).toBe('/staff')
    expect(screen.getByText('Part-time')).toBeTruthy()
    expect(screen.getByText('Active')).toBeTruthy()
    const contact = screen.getByRole('region', { name: 'Contact' })
    expect(contact.textContent).toContain('ann@example.com')
    expect(contact.textContent).toContain('555 0101')
    expect(within(screen.getByRole('region', { name: 'Skills' })).getByText('CPR')).toBeTruthy()
    // Monday to Friday: both S letters plain.
    const letters = within(screen.getByRole('region', { name: 'Availability' })).getAllByLabelText(/available/)
    expect(letters.map((l) => (l.className.includes('available') ? l.textContent : '.')).join('')).toBe('.MTWTF.')

    expect(screen.getByText('Mar 4 – Mar 10, 2026')).toBeTruthy()
    await waitFor(() => expect(block('visit')).not.toBeNull())
    expect(shiftRanges()).toEqual(['2026-03-04T05:00:00.000Z … 2026-03-11T04:00:00.000Z'])
    expect(document.querySelectorAll('[data-date]')[0]?.getAttribute('data-date')).toBe('2026-03-04')
    expect(document.querySelectorAll('[data-date]')[6]?.getAttribute('data-date')).toBe('2026-03-10')
    expect(screen.getByRole('region', { name: 'This week' }).textContent).toBe('This week3 scheduled shifts')

    await waitFor(() => expect(block('visit')?.textContent).toContain('Ada Home · Personal care'))
    expect(block('typed')?.textContent).toContain('Personal care')
    expect(block('typed')?.textContent).not.toContain('·')
    // After the spring-forward Sunday, 14:00 UTC is 10:00 in New York.
    expect(block('bare')?.textContent).toBe('10:00 AM – 12:00 PM')
  })

  it('steps the window by seven days, back to today, and keeps the shifts when a load fails', async () => {
    shiftReplies = [[VISIT, TYPED, BARE], [NEXT_WEEK]]
    const { shiftRanges } = open()
    await waitFor(() => expect(block('visit')).not.toBeNull())

    fireEvent.click(screen.getByRole('button', { name: 'Next 7 days' }))
    expect(screen.getByText('Mar 11 – Mar 17, 2026')).toBeTruthy()
    await waitFor(() => expect(block('later')).not.toBeNull())
    expect(screen.getByRole('region', { name: 'This week' }).textContent).toBe('This week1 scheduled shifts')

    // The previous window's load fails: the shifts shown stay.
    shiftsFor = () => {
      throw new Error('offline')
    }
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    fireEvent.click(screen.getByRole('button', { name: 'Previous 7 days' }))
    fireEvent.click(screen.getByRole('button', { name: 'Previous 7 days' }))
    expect(screen.getByText('Feb 25 – Mar 3, 2026')).toBeTruthy()
    await waitFor(() => expect(errors).toHaveBeenCalledWith('Shifts could not be loaded', expect.anything()))
    expect(screen.getByRole('region', { name: 'This week' }).textContent).toBe('This week1 scheduled shifts')

    shiftsFor = () => [VISIT]
    fireEvent.click(screen.getByRole('button', { name: 'Today' }))
    expect(screen.getByText('Mar 4 – Mar 10, 2026')).toBeTruthy()
    await waitFor(() => expect(block('visit')).not.toBeNull())
    expect(shiftRanges()).toEqual([
      '2026-03-04T05:00:00.000Z … 2026-03-11T04:00:00.000Z',
      '2026-03-11T04:00:00.000Z … 2026-03-18T04:00:00.000Z',
      '2026-03-04T05:00:00.000Z … 2026-03-11T04:00:00.000Z',
      '2026-02-25T05:00:00.000Z … 2026-03-04T05:00:00.000Z',
      '2026-03-04T05:00:00.000Z … 2026-03-11T04:00:00.000Z',
    ])
  })

  it('opens the detail panel of the selected shift, and closes it', async () => {
    open({ 'GET /api/shifts/visit/assignments': { body: [{ id: 'a1', staff_id: 'st1', staff_name: 'Ann Lee' }] }, 'GET /api/staff': { body: [ANN] } })
    await waitFor(() => expect(block('visit')).not.toBeNull())
    await waitFor(() => expect(block('visit')?.textContent).toContain('Ada Home'))
    fireEvent.keyDown(block('visit')!, { key: 'Enter' })
    const summary = await screen.findByRole('complementary', { name: 'Shift details' })
    expect(summary.textContent).toContain('Wed, Mar 4')
    expect(summary.textContent).toContain('Published')
    await waitFor(() => expect(summary.textContent).toContain('Ann Lee'))
    expect(summary.textContent).toContain('Ada Home')
    expect(summary.textContent).toContain('Personal care')
    expect(summary.textContent).toContain('Ring twice')
    expect(block('visit')?.className).toContain('selected')
    fireEvent.click(within(summary).getByRole('button', { name: 'Close' }))
    expect(screen.queryByRole('complementary', { name: 'Shift details' })).toBeNull()
  })

  it('stays on "Loading…" when the record fails', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    open({ 'GET /api/staff/st1': { status: 500, body: { error: 'Boom' } } })
    await waitFor(() => expect(errors).toHaveBeenCalledWith('Staff member could not be loaded', expect.anything()))
    expect(screen.getByText('Loading…')).toBeTruthy()
    expect(screen.queryByRole('heading')).toBeNull()
  })

  it('without availability windows, or when the lists fail, shows "Not set" and no names', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    open({
      'GET /api/staff/st1/availability': { body: [] },
      'GET /api/clients': { status: 500, body: { error: 'Boom' } },
      'GET /api/service-types': { status: 500, body: { error: 'Boom' } },
    })
    await screen.findByRole('heading', { name: 'Ann Lee' })
    expect(within(screen.getByRole('region', { name: 'Availability' })).getByText('Not set')).toBeTruthy()
    await waitFor(() => expect(block('visit')).not.toBeNull())
    await act(async () => {})
    expect(block('visit')?.textContent).toBe('9:00 AM – 11:00 AMRing twice')
  })
})
