import { screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { beforeEach, describe, expect, it } from 'vitest'
import { stubService } from '../testService'
import { bodyOf, ORG, OTHER_ORG, renderAt, resetStaffApp, SESSION, SETTINGS, signedInAt } from './staffFixtures.test-util'
import { useStaffSession } from './staffSession'

beforeEach(resetStaffApp)

const INVITE = { id: 'inv1', org_id: 'o2', org_name: 'Bayside Cleaning', staff_id: 'st-me2', staff_name: 'Ann Lee', email: 'ann@example.com' }
const orgRoutes = {
  'GET /api/staff-app/orgs/o1/settings': { body: SETTINGS },
  'GET /api/staff-app/orgs/o2/settings': { body: SETTINGS },
  'GET /api/staff-app/orgs/o1/shifts': { body: [] },
  'GET /api/staff-app/orgs/o2/shifts': { body: [] },
}

async function signIn(email: string, password: string) {
  await userEvent.type(screen.getByLabelText('Email'), email)
  await userEvent.type(screen.getByLabelText('Password'), password)
  await userEvent.click(screen.getByRole('button', { name: 'Sign in' }))
}

describe('Signing in', () => {
  it('sends signed-out visitors to the sign-in screen', async () => {
    stubService({})
    renderAt('/shifts')
    expect(await screen.findByRole('button', { name: 'Sign in' })).toBeTruthy()
  })

  it('shows a refusal in the service’s words and keeps what was typed', async () => {
    stubService({ 'POST /api/staff-app/login': { status: 401, body: { error: 'Invalid email or password.' } } })
    renderAt('/sign-in')
    await signIn('ann@example.com', 'wrong-password')
    expect((await screen.findByRole('alert')).textContent).toBe('Invalid email or password.')
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('ann@example.com')
    expect(useStaffSession.getState().token).toBeNull()
  })

  it('asks for both fields before calling the service', async () => {
    const fetchMock = stubService({})
    renderAt('/sign-in')
    await userEvent.click(screen.getByRole('button', { name: 'Sign in' }))
    expect((await screen.findByRole('alert')).textContent).toBe('Enter your email and password.')
    expect(fetchMock).not.toHaveBeenCalled()
  })

  it('goes straight to the shifts with one organisation', async () => {
    const fetchMock = stubService({ 'POST /api/staff-app/login': { body: SESSION }, 'GET /api/staff-app/me': { body: SESSION }, ...orgRoutes })
    renderAt('/sign-in')
    await signIn(' ann@example.com ', 'secret-pass')
    expect(await screen.findByRole('heading', { name: 'My shifts' })).toBeTruthy()
    expect(screen.getByText('Harbour Care')).toBeTruthy()
    expect(bodyOf(fetchMock, 'POST', '/api/staff-app/login')).toEqual({ email: 'ann@example.com', password: 'secret-pass' })
  })

  it('offers pending invitations, then the organisation choice', async () => {
    const afterAccept = { user: SESSION.user, memberships: [ORG, OTHER_ORG], pending_invites: 0 }
    stubService({
      'POST /api/staff-app/login': { body: { ...SESSION, pending_invites: 1 } },
      'GET /api/staff-app/me': { body: { ...SESSION, pending_invites: 1 } },
      'GET /api/staff-app/invites': { body: [INVITE] },
      'POST /api/staff-app/invites/inv1/accept': { body: afterAccept },
      ...orgRoutes,
    })
    renderAt('/sign-in')
    await signIn('ann@example.com', 'secret-pass')

    expect(await screen.findByText('Bayside Cleaning')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Accept' }))
    await waitFor(() => expect(useStaffSession.getState().memberships).toHaveLength(2))
    expect(await screen.findByText('No invitations are waiting.')).toBeTruthy()

    await userEvent.click(screen.getByRole('button', { name: 'Continue' }))
    await userEvent.click(await screen.findByRole('button', { name: /Bayside Cleaning/ }))
    expect(await screen.findByRole('heading', { name: 'My shifts' })).toBeTruthy()
    expect(useStaffSession.getState().orgId).toBe('o2')
    // With several organisations the header leads back to the choice.
    expect(screen.getByRole('link', { name: 'Bayside Cleaning' })).toBeTruthy()
  })

  it('shows an invitation that can no longer be accepted in the service’s words', async () => {
    signedInAt([])
    stubService({
      'GET /api/staff-app/me': { body: { ...SESSION, memberships: [], pending_invites: 1 } },
      'GET /api/staff-app/invites': { body: [INVITE] },
      'POST /api/staff-app/invites/inv1/accept': { status: 404, body: { error: 'That invitation was not found.' } },
    })
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Accept' }))
    expect((await screen.findByRole('alert')).textContent).toBe('That invitation was not found.')
  })

  it('signs out, revoking the token', async () => {
    signedInAt()
    const fetchMock = stubService({ 'GET /api/staff-app/me': { body: SESSION }, 'POST /api/staff-app/sign-out': { status: 204 }, ...orgRoutes })
    renderAt('/shifts')
    await userEvent.click(await screen.findByRole('button', { name: 'Sign out' }))
    expect(await screen.findByRole('button', { name: 'Sign in' })).toBeTruthy()
    expect(fetchMock.mock.calls.some(([u, i]) => new URL(u as string).pathname === '/api/staff-app/sign-out' && (i as RequestInit).method === 'POST')).toBe(true)
    expect(useStaffSession.getState().token).toBeNull()
  })
})
