import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { BrowserRouter, MemoryRouter, useLocation } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useFeatureFlags } from '../frame/featureFlags'
import { useSession } from '../frame/session/sessionStore'
import { stubService } from '../testService'
import { AppRoutes } from './routes'

function CurrentPath() {
  return <div data-testid="current-path">{useLocation().pathname}</div>
}

function renderAt(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes />
      <CurrentPath />
    </MemoryRouter>,
  )
}

const currentPath = () => screen.getByTestId('current-path').textContent

function signIn(role: string, permissions: string[] | null) {
  useSession.getState().setAuth('tok', 'u1', 'Ann Lee', role, 'org1')
  useSession.getState().setPermissions(permissions)
}

function sidebarLabels() {
  return within(screen.getByRole('navigation', { name: 'Main' }))
    .getAllByRole('link')
    .map((link) => link.textContent)
}

describe('routes and frame', () => {
  beforeEach(() => {
    useSession.getState().logout()
    useFeatureFlags.setState({ clientsEnabled: true, loaded: false })
    stubService({
      'GET /api/settings/features': { body: { clients_enabled: true } },
      'GET /api/settings/timezone': { body: 'UTC' },
      'GET /api/locations': { body: [] },
      'GET /api/onboarding/status': { status: 500, body: { error: 'x' } },
    })
    vi.spyOn(console, 'error').mockImplementation(() => {})
  })
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['/', '/login'],
    ['/dashboard', '/login'],
    ['/staff/abc', '/login'],
  ])('signed out, %s goes to %s', async (path, landing) => {
    renderAt(path)
    expect(currentPath()).toBe(landing)
    expect(await screen.findByRole('heading', { name: 'Welcome back' })).toBeTruthy()
  })

  it('a stored Session opens /dashboard at /, also for a scheduler', async () => {
    signIn('scheduler', null)
    renderAt('/')
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy()
    expect(currentPath()).toBe('/dashboard')
  })

  it.each([
    ['owner, empty list', 'owner', [], ['Dashboard', 'Schedule', 'Staff', 'Clients', "Who's In", 'Attendance', 'Requests', 'Reports', 'Agents', 'Audit Log', 'Settings']],
    ['manager with only shifts.edit', 'manager', ['shifts.edit'], ['Dashboard', 'Schedule', 'Staff', 'Clients', "Who's In", 'Reports', 'Audit Log', 'Settings']],
    ['scheduler without a list', 'scheduler', null, ['Dashboard', 'Schedule', 'Staff', 'Clients', "Who's In", 'Attendance', 'Requests', 'Reports']],
    ['office user without a list', 'office_user', null, ['Dashboard', 'Schedule', 'Staff', 'Clients', "Who's In", 'Attendance', 'Reports']],
  ] as [string, string, string[] | null, string[]][])('sidebar for %s', async (_case, role, permissions, labels) => {
    signIn(role, permissions)
    renderAt('/dashboard')
    await screen.findByRole('heading', { name: 'Dashboard' })
    expect(sidebarLabels()).toEqual(labels)
  })

  it('hides "Clients" at once when client tracking is off', async () => {
    signIn('owner', null)
    renderAt('/dashboard')
    await screen.findByRole('heading', { name: 'Dashboard' })
    act(() => useFeatureFlags.setState({ clientsEnabled: false }))
    expect(sidebarLabels()).not.toContain('Clients')
  })

  it.each([
    ['manager with only shifts.edit', 'manager', ['shifts.edit'], '/swap-requests', '/dashboard'],
    ['manager with only shifts.edit', 'manager', ['shifts.edit'], '/settings', '/settings'],
    ['scheduler without a list', 'scheduler', null, '/agents', '/dashboard'],
    ['scheduler without a list', 'scheduler', null, '/agents/a1', '/dashboard'],
    ['scheduler without a list', 'scheduler', null, '/settings', '/dashboard'],
    ['scheduler without reports.view', 'scheduler', ['shifts.edit'], '/attendance', '/attendance'],
    ['office user', 'office_user', null, '/audit-log', '/audit-log'],
    ['owner', 'owner', [], '/agents/a1', '/agents/a1'],
  ] as [string, string, string[] | null, string, string][])('%s opening %s lands on %s', async (_case, role, permissions, path, landing) => {
    signIn(role, permissions)
    renderAt(path)
    await screen.findByRole('navigation', { name: 'Main' })
    expect(currentPath()).toBe(landing)
  })

  it('the sign-out button names the user and lands on /login', async () => {
    signIn('manager', null)
    renderAt('/staff/s-42')
    await userEvent.click(await screen.findByRole('button', { name: 'Sign out (Ann Lee)' }))
    expect(currentPath()).toBe('/login')
    expect(useSession.getState().token).toBeNull()
  })

  it('shows the help button to owners only', async () => {
    signIn('manager', null)
    renderAt('/dashboard')
    await screen.findByRole('heading', { name: 'Dashboard' })
    expect(screen.queryByRole('button', { name: 'Help and support' })).toBeNull()
  })

  it('Back is enabled after a page change; Forward after going back, until a new page opens', async () => {
    signIn('owner', [])
    window.history.replaceState(null, '', '/dashboard')
    render(
      <BrowserRouter>
        <AppRoutes />
      </BrowserRouter>,
    )
    const user = userEvent.setup()
    const back = await screen.findByRole('button', { name: 'Back' })
    const forward = screen.getByRole('button', { name: 'Forward' })
    const enabled = () => [!back.hasAttribute('disabled'), !forward.hasAttribute('disabled')]
    expect(enabled()).toEqual([false, false])

    await user.click(screen.getByRole('link', { name: 'Schedule' }))
    await user.click(screen.getByRole('link', { name: 'Staff' }))
    expect(enabled()).toEqual([true, false])

    await user.click(back)
    await screen.findByRole('heading', { name: 'Schedule' })
    await user.click(back)
    await screen.findByRole('heading', { name: 'Dashboard' })
    await waitFor(() => expect(enabled()).toEqual([false, true]))

    await user.click(forward)
    await screen.findByRole('heading', { name: 'Schedule' })
    expect(enabled()).toEqual([true, true])

    await user.click(screen.getByRole('link', { name: 'Reports' }))
    await screen.findByRole('heading', { name: 'Reports' })
    expect(enabled()).toEqual([true, false])
  })
})
