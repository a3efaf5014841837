import { render, screen, waitFor } from '@testing-library/react'
import { MemoryRouter, Route, Routes } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { resetZoneCacheForTests, setOrgTimeZone } from '../frame/timeZones'
import { useSession } from '../frame/session/sessionStore'
import { testShift } from '../scheduling/timeGrid/testShifts'
import { stubService } from '../testService'
import { ClientDetailPage } from './ClientDetailPage'

// Today is Wednesday, March 4, 2026, 10:00 in New York (the test machine's zone).
const NOW = new Date('2026-03-04T15:00:00.000Z')

const ADA = {
  id: 'c1',
  full_name: 'Ada Home',
  email: null,
  phone: null,
  address: '1 Main St\nSpringfield',
  notes: 'Dog in the yard',
  active: false,
}
const TYPED = testShift({ id: 'typed', start_at: '2026-03-05T14:00:00.000Z', end_at: '2026-03-05T16:00:00.000Z', client_id: 'c1', service_type_id: 't1' })
const BARE = testShift({ id: 'bare', start_at: '2026-03-06T14:00:00.000Z', end_at: '2026-03-06T16:00:00.000Z', client_id: 'c1' })

const block = (id: string) => document.querySelector<HTMLElement>(`[data-shift-id="${id}"]`)

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(NOW)
  setOrgTimeZone('America/New_York')
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'manager', orgId: 'org1', permissions: [] })
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  resetZoneCacheForTests()
})

describe('Client detail page', () => {
  it('shows the particulars and the week, shifts labelled by service type alone', async () => {
    const fetchMock = stubService({
      'GET /api/clients/c1': { body: ADA },
      'GET /api/service-types': { body: [{ id: 't1', name: 'Personal care', color: null, active: true, required_skills: [] }] },
      'GET /api/shifts/for-client/c1': { body: [TYPED, BARE] },
    })
    render(
      <MemoryRouter initialEntries={['/clients/c1']}>
        <Routes>
          <Route path="/clients/:id" element={<ClientDetailPage />} />
        </Routes>
      </MemoryRouter>,
    )
    expect(screen.getByText('Loading…')).toBeTruthy()
    await screen.findByRole('heading', { name: 'Ada Home' })

    expect(screen.getByRole('link', { name: 'Back to clients' }).getAttribute('href')).toBe('/clients')
    expect(screen.getByText('Inactive')).toBeTruthy()
    // Contact shows for an address alone.
    expect(screen.getByRole('region', { name: 'Contact' }).textContent).toBe('Contact1 Main St\nSpringfield')
    expect(screen.getByRole('region', { name: 'Notes' }).textContent).toBe('NotesDog in the yard')
    expect(screen.queryByRole('region', { name: 'Availability' })).toBeNull()
    expect(screen.getByText('Mar 4 – Mar 10, 2026')).toBeTruthy()

    await waitFor(() => expect(block('typed')?.textContent).toBe('9:00 AM – 11:00 AMPersonal care'))
    expect(block('bare')?.textContent).toBe('9:00 AM – 11:00 AM')
    expect(screen.getByRole('region', { name: 'This week' }).textContent).toBe('This week2 scheduled shifts')
    const url = new URL(fetchMock.mock.calls.find(([u]) => u.includes('/for-client/'))![0])
    expect([url.searchParams.get('from'), url.searchParams.get('to')]).toEqual([
      '2026-03-04T05:00:00.000Z',
      '2026-03-11T04:00:00.000Z',
    ])
  })
})
