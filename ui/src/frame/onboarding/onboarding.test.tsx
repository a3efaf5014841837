import { act, render, screen, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter, Route, Routes, useLocation } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { stubService } from '../../testService'
import type { OnboardingStatus } from '../api'
import { useFeatureFlags } from '../featureFlags'
import { useSession } from '../session/sessionStore'
import { GetStartedPanel } from './GetStartedPanel'
import { OwnerSetupChecklist } from './OwnerSetupChecklist'

const NOTHING_DONE: OnboardingStatus = {
  has_location: false,
  has_service_type: false,
  has_staff: false,
  has_client: false,
  has_shift: false,
  has_team_member: false,
  has_permission_override: false,
}

function Where() {
  const location = useLocation()
  return <div data-testid="current-path">{location.pathname + location.search}</div>
}

function renderPanels(panel: React.ReactNode) {
  render(
    <MemoryRouter initialEntries={['/home']}>
      <Routes>
        <Route path="/home" element={panel} />
        <Route path="*" element={<Where />} />
      </Routes>
    </MemoryRouter>,
  )
  return userEvent.setup()
}

function signInAs(role: string) {
  useSession.getState().setAuth('tok', 'u1', 'Ann', role, 'org-7')
}

describe('OwnerSetupChecklist', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}))
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['a manager', 'manager', {}, NOTHING_DONE],
    ['a dismissed checklist', 'owner', { 'tandor-owner-setup-dismissed:org-7': '1' }, NOTHING_DONE],
    ['all three steps done', 'owner', {}, { ...NOTHING_DONE, has_location: true, has_team_member: true, has_permission_override: true }],
    ['the reviewed flag completing the last step', 'owner', { 'tandor-owner-perms-reviewed:org-7': '1' }, { ...NOTHING_DONE, has_location: true, has_team_member: true }],
  ])('is hidden for %s', async (_case, role, flags, status) => {
    for (const [key, value] of Object.entries(flags)) localStorage.setItem(key, value)
    signInAs(role)
    const fetchMock = stubService({ 'GET /api/onboarding/status': { body: status } })
    renderPanels(<OwnerSetupChecklist />)
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(screen.queryByText('Set up your organization')).toBeNull()
    if (role !== 'owner' || 'tandor-owner-setup-dismissed:org-7' in flags) expect(fetchMock).not.toHaveBeenCalled()
  })

  it('is hidden when the status cannot be loaded', async () => {
    signInAs('owner')
    const fetchMock = stubService({ 'GET /api/onboarding/status': { status: 500 } })
    renderPanels(<OwnerSetupChecklist />)
    await vi.waitFor(() => expect(fetchMock).toHaveBeenCalled())
    expect(screen.queryByText('Set up your organization')).toBeNull()
  })

  it('counts done steps; the permissions step sets its flag and opens its tab', async () => {
    signInAs('owner')
    stubService({ 'GET /api/onboarding/status': { body: { ...NOTHING_DONE, has_location: true } } })
    const user = renderPanels(<OwnerSetupChecklist />)
    expect(await screen.findByText('1 of 3 steps done — locations, team, permissions and the setup your org needs.')).toBeTruthy()
    expect(screen.getByRole('button', { name: /Add your locations/ }).hasAttribute('disabled')).toBe(true)
    await user.click(screen.getByRole('button', { name: /Review permissions/ }))
    expect(localStorage.getItem('tandor-owner-perms-reviewed:org-7')).toBe('1')
    expect(screen.getByTestId('current-path').textContent).toBe('/settings?tab=permissions')
  })

  it('dismissing hides it and leaves the get-started panel alone', async () => {
    signInAs('owner')
    stubService({ 'GET /api/onboarding/status': { body: NOTHING_DONE } })
    const user = renderPanels(
      <>
        <OwnerSetupChecklist />
        <GetStartedPanel onCreateShift={() => {}} />
      </>,
    )
    await user.click(await screen.findByRole('button', { name: 'Dismiss — you can finish this from Settings any time' }))
    expect(screen.queryByText('Set up your organization')).toBeNull()
    expect(screen.getByText('Get started with Tandor Scheduling')).toBeTruthy()
    expect(localStorage.getItem('tandor-owner-setup-dismissed:org-7')).toBe('1')
    expect(localStorage.getItem('tandor-get-started-dismissed:org-7')).toBeNull()
  })
})

describe('GetStartedPanel', () => {
  beforeEach(() => {
    signInAs('owner')
    useFeatureFlags.setState({ clientsEnabled: true })
  })
  afterEach(() => vi.unstubAllGlobals())

  it('drops the client step when client tracking is off', async () => {
    stubService({ 'GET /api/onboarding/status': { body: { ...NOTHING_DONE, has_staff: true } } })
    renderPanels(<GetStartedPanel onCreateShift={() => {}} />)
    expect(await screen.findByText('1 of 5 steps done — finish these to build your first roster.')).toBeTruthy()
    act(() => useFeatureFlags.setState({ clientsEnabled: false }))
    expect(screen.getByText('1 of 4 steps done — finish these to build your first roster.')).toBeTruthy()
    const panel = screen.getByRole('region', { name: 'Get started with Tandor Scheduling' })
    expect(within(panel).queryByRole('button', { name: /Add a client/ })).toBeNull()
  })

  it('re-reads the status when refreshKey changes', async () => {
    let shiftExists = false
    const fetchMock = stubService({
      'GET /api/onboarding/status': () => ({ body: { ...NOTHING_DONE, has_shift: shiftExists } }),
    })
    const onCreateShift = vi.fn()
    const { rerender } = render(
      <MemoryRouter>
        <GetStartedPanel refreshKey={0} onCreateShift={onCreateShift} />
      </MemoryRouter>,
    )
    await userEvent.click(await screen.findByRole('button', { name: /Schedule your first shift/ }))
    expect(onCreateShift).toHaveBeenCalledOnce()
    shiftExists = true
    rerender(
      <MemoryRouter>
        <GetStartedPanel refreshKey={1} onCreateShift={onCreateShift} />
      </MemoryRouter>,
    )
    await screen.findByText('1 of 5 steps done — finish these to build your first roster.')
    expect(fetchMock).toHaveBeenCalledTimes(2)
  })
})
