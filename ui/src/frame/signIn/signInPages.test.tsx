import { render, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter, useLocation } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { AppRoutes } from '../../app/routes'
import { stubService, tokenFor, type RouteTable } from '../../testService'
import { useSession } from '../session/sessionStore'

function CurrentPath() {
  const location = useLocation()
  return <div data-testid="current-path">{location.pathname + location.search}</div>
}

function renderAt(path: string) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes />
      <CurrentPath />
    </MemoryRouter>,
  )
  return userEvent.setup()
}

const currentPath = () => screen.getByTestId('current-path').textContent

const FRAME_ROUTES: RouteTable = {
  'GET /api/settings/features': { body: { clients_enabled: true } },
  'GET /api/settings/timezone': { body: 'UTC' },
  'GET /api/locations': { body: [] },
  'GET /api/onboarding/status': { status: 500 },
}

const signInReply = (role: string) => ({ token: tokenFor('org-9'), user_id: 'u1', full_name: 'Ann Lee', role })

async function fillSignIn(user: ReturnType<typeof userEvent.setup>, email: string) {
  await user.type(screen.getByLabelText('Email'), email)
  await user.type(screen.getByLabelText('Password'), 'secret-pw')
  await user.click(screen.getByRole('button', { name: 'Sign in' }))
}

describe('sign-in page', () => {
  beforeEach(() => {
    useSession.getState().logout()
    vi.spyOn(console, 'error').mockImplementation(() => {})
  })
  afterEach(() => vi.unstubAllGlobals())

  it.each([
    ['scheduler', '/schedule', 'Schedule'],
    ['owner', '/dashboard', 'Dashboard'],
    ['office_user', '/dashboard', 'Dashboard'],
  ])('a %s lands on %s with the Session filled', async (role, path, heading) => {
    const fetchMock = stubService({
      ...FRAME_ROUTES,
      'POST /api/auth/desktop-login': { body: signInReply(role) },
      'GET /api/permissions/me': { body: ['shifts.edit'] },
    })
    const user = renderAt('/login')
    await fillSignIn(user, 'Ann@Example.com')
    expect(await screen.findByRole('heading', { name: heading })).toBeTruthy()
    expect(currentPath()).toBe(path)
    expect(useSession.getState()).toMatchObject({ userId: 'u1', fullName: 'Ann Lee', role, orgId: 'org-9', permissions: ['shifts.edit'] })
    // Values are sent exactly as typed.
    const loginCall = fetchMock.mock.calls.find(([url]) => url.endsWith('/api/auth/desktop-login'))
    expect(JSON.parse(String(loginCall?.[1]?.body))).toEqual({ email: 'Ann@Example.com', password: 'secret-pw' })
  })

  it.each([
    ['a 401 shows the service text', { status: 401, body: { error: 'Invalid email or password.' } }, 'Invalid email or password.', false],
    ['an unverified account offers the code link', { status: 403, body: { error: 'Please Verify Your Email before signing in.' } }, 'Please Verify Your Email before signing in.', true],
    ['a reply without an error text', { status: 429, body: {} }, 'Request failed (429)', false],
    ['an undecodable token', { body: { ...signInReply('owner'), token: 'garbage' } }, 'Login failed', false],
  ])('%s', async (_case, reply, message, offersLink) => {
    stubService({ 'POST /api/auth/desktop-login': reply })
    const user = renderAt('/login')
    await fillSignIn(user, 'a+b@x.io')
    expect((await screen.findByRole('alert')).textContent).toContain(message)
    expect(screen.queryByRole('link', { name: 'Enter verification code' }) !== null).toBe(offersLink)
    expect(currentPath()).toBe('/login')
    expect(useSession.getState().token).toBeNull()
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('a+b@x.io')
  })

  it('the code link opens sign-up at the verify step with resend available at once', async () => {
    stubService({ 'POST /api/auth/desktop-login': { status: 403, body: { error: 'Please verify your email before signing in.' } } })
    const user = renderAt('/login')
    await fillSignIn(user, 'a+b@x.io')
    await user.click(await screen.findByRole('link', { name: 'Enter verification code' }))
    expect(currentPath()).toBe('/signup?verify=a%2Bb%40x.io')
    expect(screen.getByRole('heading', { name: 'Check your email' })).toBeTruthy()
    expect(screen.getByText('a+b@x.io').tagName).toBe('STRONG')
    expect(screen.getByRole('button', { name: 'Resend code' })).toBeTruthy()
  })

  it('a failed permission fetch keeps the new token and the previous (null) list', async () => {
    stubService({
      'POST /api/auth/desktop-login': { body: signInReply('manager') },
      'GET /api/permissions/me': { status: 500, body: { error: 'Database unavailable.' } },
    })
    const user = renderAt('/login')
    await fillSignIn(user, 'ann@example.com')
    expect((await screen.findByRole('alert')).textContent).toContain('Database unavailable.')
    expect(currentPath()).toBe('/login')
    expect(useSession.getState()).toMatchObject({ token: signInReply('manager').token, permissions: null })
  })
})

describe('sign-up page', () => {
  beforeEach(() => useSession.getState().logout())
  afterEach(() => {
    vi.unstubAllGlobals()
    vi.useRealTimers()
  })

  async function register(user: ReturnType<typeof userEvent.setup>) {
    await user.type(screen.getByLabelText('Organisation name'), 'Acme')
    await user.type(screen.getByLabelText('Your name'), 'Ann Lee')
    await user.type(screen.getByLabelText('Email'), 'ann@example.com')
    await user.type(screen.getByLabelText('Password'), 'long-enough')
    await user.click(screen.getByRole('button', { name: 'Create account' }))
  }

  it.each([
    ['requires_verification true, even with a token', { requires_verification: true, ...signInReply('owner') }],
    ['no token', { user_id: 'u1', full_name: 'Ann Lee', role: 'owner' }],
  ])('%s opens the verify step with a running countdown', async (_case, reply) => {
    stubService({ 'POST /api/auth/register-org': { body: reply } })
    const user = renderAt('/signup')
    await register(user)
    expect(await screen.findByRole('heading', { name: 'Check your email' })).toBeTruthy()
    expect(await screen.findByText(/Resend in \d+s/)).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Resend code' })).toBeNull()
    expect(useSession.getState().token).toBeNull()
  })

  it('a reply with a token and no verification signs in and opens the role home', async () => {
    stubService({
      ...FRAME_ROUTES,
      'POST /api/auth/register-org': { body: signInReply('scheduler') },
      'GET /api/permissions/me': { body: [] },
    })
    const user = renderAt('/signup')
    await register(user)
    expect(await screen.findByRole('heading', { name: 'Schedule' })).toBeTruthy()
  })

  it('a failed registration shows "Signup failed" and keeps the fields', async () => {
    stubService({ 'POST /api/auth/register-org': { status: 409, body: { error: 'Email taken.' } } })
    const user = renderAt('/signup')
    await register(user)
    expect((await screen.findByRole('alert')).textContent).toBe('Signup failed')
    expect((screen.getByLabelText('Organisation name') as HTMLInputElement).value).toBe('Acme')
  })

  it('the code field keeps six digits and enables "Verify email"; verifying signs in', async () => {
    stubService({
      ...FRAME_ROUTES,
      'POST /api/auth/verify-email': (init) =>
        JSON.parse(String(init.body)).code === '123456'
          ? { body: signInReply('owner') }
          : { status: 400, body: { error: 'Wrong code.' } },
      'GET /api/permissions/me': { body: [] },
    })
    const user = renderAt('/signup?verify=ann%40example.com')
    const code = screen.getByLabelText('Verification code') as HTMLInputElement
    const verify = screen.getByRole('button', { name: 'Verify email' })
    await user.type(code, '12-3a4 5')
    expect([code.value, verify.hasAttribute('disabled')]).toEqual(['12345', true])
    await user.type(code, '67')
    expect([code.value, verify.hasAttribute('disabled')]).toEqual(['123456', false])
    await user.click(verify)
    expect(await screen.findByRole('heading', { name: 'Dashboard' })).toBeTruthy()
  })

  it.each([
    ['success', { status: 204 }, 'A new code is on its way. Check your inbox.', 'status'],
    ['failure', { status: 500 }, 'Could not resend the code. Please try again.', 'alert'],
  ])('resend %s', async (_case, reply, text, role) => {
    stubService({ 'POST /api/auth/resend-verification': reply })
    const user = renderAt('/signup?verify=ann%40example.com')
    await user.click(screen.getByRole('button', { name: 'Resend code' }))
    expect((await screen.findByRole(role)).textContent).toBe(text)
    expect(screen.queryByRole('button', { name: 'Resend code' }) === null).toBe(role === 'status')
  })
})

describe('password recovery page', () => {
  afterEach(() => vi.unstubAllGlobals())

  it('requests a code, resets the password and returns to sign-in', async () => {
    const fetchMock = stubService({
      'POST /api/auth/request-password-reset': { status: 204 },
      'POST /api/auth/reset-password': { body: { ok: true } },
    })
    const user = renderAt('/forgot-password')
    await user.type(screen.getByLabelText('Email'), 'ann@example.com')
    await user.click(screen.getByRole('button', { name: 'Send reset code' }))
    expect(await screen.findByRole('heading', { name: 'Check your email' })).toBeTruthy()
    expect(await screen.findByText(/Resend in \d+s/)).toBeTruthy()
    const reset = screen.getByRole('button', { name: 'Reset password' })
    expect(reset.hasAttribute('disabled')).toBe(true)
    await user.type(screen.getByLabelText('Reset code'), '654321')
    await user.type(screen.getByLabelText('New password'), 'harbour-lights')
    await user.click(reset)
    await screen.findByRole('heading', { name: 'Welcome back' })
    const resetCall = fetchMock.mock.calls.find(([url]) => url.endsWith('/api/auth/reset-password'))
    expect(JSON.parse(String(resetCall?.[1]?.body))).toEqual({ email: 'ann@example.com', code: '654321', new_password: 'harbour-lights' })
  })

  it('asks for a new password of at least 8 characters, as sign-up does', async () => {
    stubService({ 'POST /api/auth/request-password-reset': { status: 204 } })
    const user = renderAt('/forgot-password')
    await user.type(screen.getByLabelText('Email'), 'ann@example.com')
    await user.click(screen.getByRole('button', { name: 'Send reset code' }))
    const field = (await screen.findByLabelText('New password')) as HTMLInputElement
    expect([field.minLength, field.placeholder, field.required]).toEqual([8, 'At least 8 characters', true])
  })

  it.each([
    ['request', 'Could not send the reset code'],
  ])('a failed %s keeps the step and shows its text', async (_case, text) => {
    stubService({ 'POST /api/auth/request-password-reset': { status: 429, body: { error: 'Slow down.' } } })
    const user = renderAt('/forgot-password')
    await user.type(screen.getByLabelText('Email'), 'ann@example.com')
    await user.click(screen.getByRole('button', { name: 'Send reset code' }))
    expect((await screen.findByRole('alert')).textContent).toBe(text)
    expect(screen.getByRole('heading', { name: 'Forgot your password?' })).toBeTruthy()
  })

  it('the eye button shows and hides the password and is skipped by Tab', async () => {
    const user = renderAt('/login')
    const password = screen.getByLabelText('Password') as HTMLInputElement
    const toggle = screen.getByRole('button', { name: 'Show password' })
    expect(toggle.tabIndex).toBe(-1)
    await user.click(toggle)
    expect(password.type).toBe('text')
    await user.click(screen.getByRole('button', { name: 'Hide password' }))
    expect(password.type).toBe('password')
  })
})
