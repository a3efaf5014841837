import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { AppRoutes } from '../app/routes'
import { useAdminSession } from '../frame/session/adminSessionStore'
import { stubService } from '../testService'

function renderAt(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes />
    </MemoryRouter>,
  )
  return userEvent.setup()
}

describe('administration console', () => {
  beforeEach(() => useAdminSession.getState().logout())
  afterEach(() => vi.unstubAllGlobals())

  it('/admin without an AdminSession goes to /admin/login', () => {
    renderAt('/admin')
    expect(screen.getByText('Super admin access only')).toBeTruthy()
  })

  it('signs in, shows the console and signs out', async () => {
    const fetchMock = stubService({ 'POST /api/admin/login': { body: { token: 'adm', id: 'a1', full_name: 'Root User' } } })
    const user = renderAt('/admin/login')
    await user.type(screen.getByLabelText('Email'), 'root@example.com')
    await user.type(screen.getByLabelText('Password'), 'pw')
    await user.click(screen.getByRole('button', { name: 'Sign in' }))
    expect(await screen.findByText('Signed in as Root User')).toBeTruthy()
    expect(fetchMock.mock.calls[0]?.[1]?.headers).toMatchObject({ Authorization: 'Bearer ' })
    expect(useAdminSession.getState()).toMatchObject({ token: 'adm', adminId: 'a1', fullName: 'Root User' })
    await user.click(screen.getByRole('button', { name: 'Sign out' }))
    expect(screen.getByText('Super admin access only')).toBeTruthy()
    expect(useAdminSession.getState().token).toBeNull()
  })

  it('a refused sign-in shows "Login failed"', async () => {
    stubService({ 'POST /api/admin/login': { status: 401, body: { error: 'Invalid email or password.' } } })
    const user = renderAt('/admin/login')
    await user.type(screen.getByLabelText('Email'), 'root@example.com')
    await user.type(screen.getByLabelText('Password'), 'bad')
    await user.click(screen.getByRole('button', { name: 'Sign in' }))
    expect((await screen.findByRole('alert')).textContent).toBe('Login failed')
  })

  it('Command (or Ctrl) + Shift + K on the sign-in page opens the administrator sign-in', async () => {
    const { App } = await import('../app/App')
    window.history.replaceState(null, '', '/login')
    render(<App />)
    const user = userEvent.setup()
    await user.keyboard('{Control>}{Shift>}K{/Shift}{/Control}')
    expect(await screen.findByText('Super admin access only')).toBeTruthy()
  })
})
