import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter, Route, Routes, useParams } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import type { Staff } from './api'
import { StaffPage } from './StaffPage'

const person = (over: Partial<Staff> & { id: string; full_name: string }): Staff => ({
  email: null,
  phone: null,
  employment_type: null,
  active: true,
  skills: [],
  user_id: null,
  ...over,
})

const ANN = person({
  id: 'st1',
  full_name: 'Ann Lee',
  email: 'ann@example.com',
  phone: '555 0101',
  employment_type: 'Part-time',
  skills: ['CPR', 'Retired skill'],
  user_id: 'u9',
})
const BO = person({ id: 'st2', full_name: 'Bo Diaz', employment_type: 'Casual', skills: ['Driving'] })
const CY = person({ id: 'st3', full_name: 'Cy Old', active: false })
const SKILLS = [
  { id: 'k2', name: 'Driving' },
  { id: 'k1', name: 'CPR' },
]

function StaffDetail() {
  return <p>Detail of {useParams().id}</p>
}

function signIn(manage: boolean) {
  useSession.setState({
    token: 't',
    userId: 'me',
    fullName: 'Me',
    role: manage ? 'manager' : 'scheduler',
    orgId: 'org1',
    permissions: manage ? ['staff.manage'] : ['reports.view'],
  })
}

function open(routes: RouteTable) {
  const fetchMock = stubService({
    'GET /api/staff': { body: [ANN, BO, CY] },
    'GET /api/org-invites': { body: [{ id: 'inv1', staff_id: 'st2', email: 'bo@else.org' }] },
    'GET /api/skills': { body: SKILLS },
    'GET /api/staff/st1/pay-rates': { body: [] },
    'GET /api/staff/st2/pay-rates': { body: [] },
    ...routes,
  })
  render(
    <MemoryRouter initialEntries={['/staff']}>
      <Routes>
        <Route path="/staff" element={<StaffPage />} />
        <Route path="/staff/:id" element={<StaffDetail />} />
      </Routes>
    </MemoryRouter>,
  )
  const calls = (key: string) =>
    fetchMock.mock.calls.filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
  const bodies = (key: string) => calls(key).map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { user: userEvent.setup(), calls, bodies }
}

const row = (name: string) => screen.getByRole('button', { name: new RegExp(name) }).closest('[role="row"]') as HTMLElement
const dialog = () => screen.getByRole('dialog')

describe('Staff page', () => {
  beforeEach(() => signIn(true))
  afterEach(() => vi.unstubAllGlobals())

  it('without staff.manage loads no invitations and offers no changes', async () => {
    signIn(false)
    const { calls } = open({})
    await screen.findByText('Ann Lee')
    expect(calls('GET /api/org-invites')).toHaveLength(0)
    expect(within(row('Ann Lee')).getByText('Has login')).toBeTruthy()
    expect(within(row('Bo Diaz')).getByText('No login')).toBeTruthy()
    expect(screen.queryByRole('button', { name: 'Add Staff' })).toBeNull()
    for (const name of ['Edit', 'Deactivate', 'Set availability', 'Reset password', 'Set up mobile login', 'Revoke invitation'])
      expect(screen.queryByRole('button', { name })).toBeNull()
  })

  it('lists active staff first, with contact, type, skills and mobile state', async () => {
    open({})
    await screen.findByText('Ann Lee')
    expect(screen.queryByText('Cy Old')).toBeNull()
    expect(screen.getByText('2 staff members')).toBeTruthy()
    const ann = within(row('Ann Lee'))
    expect(ann.getByText('ann@example.com')).toBeTruthy()
    expect(ann.getByText('555 0101')).toBeTruthy()
    expect(ann.getByText('CPR')).toBeTruthy()
    expect(ann.getByRole('button', { name: 'Reset password' })).toBeTruthy()
    const bo = within(row('Bo Diaz'))
    expect(bo.getByText('—')).toBeTruthy()
    expect(bo.getByText('Invite pending').getAttribute('title')).toBe('Invitation sent to bo@else.org')
    expect(bo.getByRole('button', { name: 'Set up mobile login' })).toBeTruthy()
  })

  it('filters by search, status, type and skill, and says so when nothing is left', async () => {
    const { user } = open({})
    await screen.findByText('Ann Lee')
    const select = (name: string) => screen.getByRole('combobox', { name })
    expect(within(select('Type')).getAllByRole('option').map((o) => o.textContent)).toEqual(['All types', 'Casual', 'Part-time'])
    expect(within(select('Skill')).getAllByRole('option').map((o) => o.textContent)).toEqual([
      'All skills',
      'CPR',
      'Driving',
      'Retired skill',
    ])

    await user.click(screen.getByRole('button', { name: 'Inactive' }))
    expect(await screen.findByText('Cy Old')).toBeTruthy()
    expect(screen.getByText('3 staff members')).toBeTruthy()

    await user.selectOptions(select('Skill'), 'Driving')
    await waitFor(() => expect(screen.queryByText('Ann Lee')).toBeNull())
    expect(screen.getByText('1 staff member')).toBeTruthy()

    await user.click(screen.getByRole('button', { name: 'Clear' }))
    await user.type(screen.getByRole('searchbox'), '0101')
    await waitFor(() => expect(screen.queryByText('Bo Diaz')).toBeNull())
    expect(screen.getByText('Ann Lee')).toBeTruthy()

    await user.type(screen.getByRole('searchbox'), 'zzz')
    expect(await screen.findByText('No staff found')).toBeTruthy()
    expect(screen.getByText('0 staff members')).toBeTruthy()
  })

  it('a name opens the staff member’s page', async () => {
    const { user } = open({})
    await user.click(await screen.findByRole('button', { name: /Bo Diaz/ }))
    expect(screen.getByText('Detail of st2')).toBeTruthy()
  })

  it('revoking an invitation deletes it at once and reloads', async () => {
    const { user, calls } = open({ 'DELETE /api/org-invites/inv1': { status: 204 } })
    await screen.findByText('Bo Diaz')
    await user.click(within(row('Bo Diaz')).getByRole('button', { name: 'Revoke invitation' }))
    await waitFor(() => expect(calls('GET /api/staff')).toHaveLength(2))
    expect(calls('DELETE /api/org-invites/inv1')).toHaveLength(1)
  })

  it('a failed invitation list only hides the pending badges', async () => {
    open({ 'GET /api/org-invites': { status: 500 } })
    vi.spyOn(console, 'error').mockImplementation(() => {})
    await screen.findByText('Bo Diaz')
    expect(within(row('Bo Diaz')).getByText('No login')).toBeTruthy()
  })

  it('deactivating asks first, then posts and reloads', async () => {
    const { user, calls } = open({ 'POST /api/staff/st2/deactivate': { status: 204 } })
    await screen.findByText('Bo Diaz')
    await user.click(within(row('Bo Diaz')).getByRole('button', { name: 'Deactivate' }))
    expect(dialog().getAttribute('aria-label')).toBe('Deactivate staff member')
    expect(
      within(dialog()).getByText(
        'Bo Diaz will be marked inactive and removed from future scheduling. This can be undone by editing their profile.',
      ),
    ).toBeTruthy()
    await user.click(within(dialog()).getByRole('button', { name: 'Deactivate' }))
    await waitFor(() => expect(calls('GET /api/staff')).toHaveLength(2))
    expect(calls('POST /api/staff/st2/deactivate')).toHaveLength(1)
    expect(screen.queryByRole('dialog')).toBeNull()
    // Inactive records offer no "Deactivate"; they are reactivated from the editor.
    await user.click(screen.getByRole('button', { name: 'Inactive' }))
    const cy = within(await waitFor(() => row('Cy Old')))
    expect(cy.getByText('Inactive')).toBeTruthy()
    expect(cy.getByRole('button', { name: 'Edit' })).toBeTruthy()
    expect(cy.queryByRole('button', { name: 'Deactivate' })).toBeNull()
  })
})

describe('Staff editor', () => {
  beforeEach(() => signIn(true))
  afterEach(() => vi.unstubAllGlobals())

  it('adds a record: blank name first, then a body without empty fields', async () => {
    const { user, bodies, calls } = open({ 'POST /api/staff': { body: BO } })
    await user.click(await screen.findByRole('button', { name: 'Add Staff' }))
    expect(dialog().getAttribute('aria-label')).toBe('Add Staff')
    expect(within(dialog()).queryByRole('checkbox', { name: 'Active' })).toBeNull()
    await user.click(within(dialog()).getByRole('button', { name: 'Add staff' }))
    expect(within(dialog()).getByText('Name is required')).toBeTruthy()
    expect(calls('POST /api/staff')).toHaveLength(0)

    await user.type(screen.getByLabelText('Full name *'), '  Dee Park ')
    await user.selectOptions(screen.getByLabelText('Employment type'), 'Casual')
    await user.click(await within(dialog()).findByRole('button', { name: 'CPR' }))
    expect(within(dialog()).getByText('1 selected')).toBeTruthy()
    await user.click(within(dialog()).getByRole('button', { name: 'Add staff' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('POST /api/staff')).toEqual([
      { org_id: 'org1', full_name: 'Dee Park', employment_type: 'Casual', skill_ids: ['k1'] },
    ])
    expect(calls('GET /api/staff')).toHaveLength(2)
  })

  it('editing drops skills missing from the catalogue and leaves cleared fields out', async () => {
    const { user, bodies } = open({ 'PUT /api/staff/st1': { body: ANN } })
    await screen.findByText('Ann Lee')
    await user.click(within(row('Ann Lee')).getByRole('button', { name: 'Edit' }))
    expect(dialog().getAttribute('aria-label')).toBe('Edit Staff')
    const cpr = await within(dialog()).findByRole('button', { name: /CPR/ })
    expect(cpr.getAttribute('aria-pressed')).toBe('true')
    expect(cpr.textContent).toContain('✓')
    await user.clear(screen.getByLabelText('Phone'))
    await user.selectOptions(screen.getByLabelText('Employment type'), '')
    await user.click(within(dialog()).getByRole('checkbox', { name: 'Active' }))
    await user.click(within(dialog()).getByRole('button', { name: 'Save changes' }))
    await waitFor(() => expect(bodies('PUT /api/staff/st1')).toHaveLength(1))
    expect(bodies('PUT /api/staff/st1')[0]).toEqual({
      id: 'st1',
      full_name: 'Ann Lee',
      email: 'ann@example.com',
      skill_ids: ['k1'],
      active: false,
    })
  })

  it('without the skill catalogue an update keeps the record’s skills by leaving skill_ids out', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user, bodies } = open({ 'GET /api/skills': { status: 500 }, 'PUT /api/staff/st1': { body: ANN } })
    await screen.findByText('Ann Lee')
    await user.click(within(row('Ann Lee')).getByRole('button', { name: 'Edit' }))
    expect(await within(dialog()).findByText('No skills in catalog yet — add one below')).toBeTruthy()
    await user.click(within(dialog()).getByRole('button', { name: 'Save changes' }))
    await waitFor(() => expect(bodies('PUT /api/staff/st1')).toHaveLength(1))
    expect(bodies('PUT /api/staff/st1')[0]).not.toHaveProperty('skill_ids')
  })

  it('a refused save shows the service’s message and keeps the dialog', async () => {
    const { user } = open({ 'PUT /api/staff/st1': { status: 400, body: { error: 'Email is already used.' } } })
    await screen.findByText('Ann Lee')
    await user.click(within(row('Ann Lee')).getByRole('button', { name: 'Edit' }))
    await user.click(within(dialog()).getByRole('button', { name: 'Save changes' }))
    expect((await within(dialog()).findByRole('alert')).textContent).toBe('Email is already used.')
    expect((screen.getByLabelText('Full name *') as HTMLInputElement).value).toBe('Ann Lee')
  })

  it('adds a catalogue skill, keeps the chips sorted and selects it', async () => {
    const { user, bodies } = open({ 'POST /api/skills': { body: { id: 'k3', name: 'Bathing' } } })
    await user.click(await screen.findByRole('button', { name: 'Add Staff' }))
    await within(dialog()).findByRole('button', { name: 'CPR' })
    const add = within(dialog()).getByRole('button', { name: 'Add' }) as HTMLButtonElement
    expect(add.disabled).toBe(true)
    await user.type(screen.getByPlaceholderText('Add new skill to catalog…'), '  Bathing {Enter}')
    const chips = await within(dialog()).findAllByRole('button', { pressed: true })
    expect(chips.map((c) => c.textContent)).toEqual(['✓ Bathing'])
    const names = within(dialog())
      .getAllByRole('button')
      .filter((b) => b.hasAttribute('aria-pressed'))
      .map((b) => b.textContent?.replace('✓ ', ''))
    expect(names).toEqual(['Bathing', 'CPR', 'Driving'])
    expect(bodies('POST /api/skills')).toEqual([{ name: 'Bathing' }])
    expect((screen.getByPlaceholderText('Add new skill to catalog…') as HTMLInputElement).value).toBe('')
  })

  it('offers the skill filter only past six skills', async () => {
    const many = ['A1', 'B2', 'C3', 'D4', 'E5', 'F6', 'G7'].map((name, i) => ({ id: `m${i}`, name }))
    const { user } = open({ 'GET /api/skills': { body: many } })
    await user.click(await screen.findByRole('button', { name: 'Add Staff' }))
    await user.type(await within(dialog()).findByPlaceholderText('Filter skills…'), 'e')
    expect(within(dialog()).getByRole('button', { name: 'E5' })).toBeTruthy()
    expect(within(dialog()).queryByRole('button', { name: 'A1' })).toBeNull()
  })
})

describe('Pay rates in the staff editor', () => {
  beforeEach(() => signIn(true))
  afterEach(() => vi.unstubAllGlobals())

  const RATES = [
    { id: 'r1', skill_name: 'CPR', rate: 20, effective_date: '2025-01-01' },
    { id: 'r2', skill_name: 'Driving', rate: 18.5, effective_date: '2025-02-01' },
    { id: 'r3', skill_name: 'CPR', rate: 22.25, effective_date: '2025-06-01' },
  ]

  async function openEditor(routes: RouteTable) {
    const tools = open({ 'GET /api/staff/st1/pay-rates': { body: RATES }, ...routes })
    await screen.findByText('Ann Lee')
    await tools.user.click(within(row('Ann Lee')).getByRole('button', { name: 'Edit' }))
    await within(dialog()).findByText('$22.25')
    return { ...tools, panel: within(screen.getByRole('region', { name: 'Pay rates' })) }
  }

  it('groups the history by skill and deletes one entry at once', async () => {
    const { user, panel, calls } = await openEditor({ 'DELETE /api/pay-rates/r1': { status: 204 } })
    expect(panel.getByText('Per skill · effective date')).toBeTruthy()
    const entries = screen.getByRole('region', { name: 'Pay rates' }).querySelectorAll('.staff-rate-entry')
    expect([...entries].map((e) => e.textContent)).toEqual(['$20.00from 2025-01-01', '$22.25from 2025-06-01', '$18.50from 2025-02-01'])
    await user.click(panel.getByRole('button', { name: 'Delete rate $20.00 from 2025-01-01' }))
    await waitFor(() => expect(calls('GET /api/staff/st1/pay-rates')).toHaveLength(2))
    expect(calls('DELETE /api/pay-rates/r1')).toHaveLength(1)
  })

  it('checks skill, then amount, then date; sends the rate and resets the panel', async () => {
    const { user, panel, bodies, calls } = await openEditor({ 'POST /api/staff/st1/pay-rates': { status: 201, body: {} } })
    const save = () => user.click(panel.getByRole('button', { name: 'Save rate' }))
    const date = panel.getByLabelText('Effective date') as HTMLInputElement
    expect(date.value).toMatch(/^\d{4}-\d{2}-\d{2}$/)
    const today = date.value

    await save()
    expect(panel.getByText('Select a skill')).toBeTruthy()
    await user.selectOptions(panel.getByRole('combobox', { name: 'Skill' }), 'Driving')
    await save()
    expect(panel.getByText('Enter a valid rate')).toBeTruthy()
    await user.type(panel.getByLabelText('Rate'), '0')
    await user.clear(date)
    await save()
    expect(panel.getByText('Effective date is required')).toBeTruthy()
    expect(calls('POST /api/staff/st1/pay-rates')).toHaveLength(0)

    await user.type(date, '2025-07-01')
    await save()
    await waitFor(() => expect(calls('GET /api/staff/st1/pay-rates')).toHaveLength(2))
    expect(bodies('POST /api/staff/st1/pay-rates')).toEqual([{ skill_id: 'k2', rate: 0, effective_date: '2025-07-01' }])
    expect((panel.getByRole('combobox', { name: 'Skill' }) as HTMLSelectElement).value).toBe('')
    expect((panel.getByLabelText('Rate') as HTMLInputElement).value).toBe('')
    expect(date.value).toBe(today)
    expect(panel.queryByText('Effective date is required')).toBeNull()
    // The rate is saved on its own; the editor itself stays open and unsaved.
    expect(screen.getByRole('dialog')).toBeTruthy()
    expect(calls('PUT /api/staff/st1')).toHaveLength(0)
  })

  it('a refused rate reads "Failed to save rate"', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user, panel } = await openEditor({
      'POST /api/staff/st1/pay-rates': { status: 400, body: { error: 'Rate too high.' } },
    })
    await user.selectOptions(panel.getByRole('combobox', { name: 'Skill' }), 'CPR')
    await user.type(panel.getByLabelText('Rate'), '25')
    await user.click(panel.getByRole('button', { name: 'Save rate' }))
    expect(await panel.findByText('Failed to save rate')).toBeTruthy()
  })
})

describe('Availability dialog', () => {
  beforeEach(() => signIn(true))
  afterEach(() => vi.unstubAllGlobals())

  async function openFor(windows: RouteTable[string]) {
    const tools = open({ 'GET /api/staff/st2/availability': windows, 'PUT /api/staff/st2/availability': { status: 204 } })
    await screen.findByText('Bo Diaz')
    await tools.user.click(within(row('Bo Diaz')).getByRole('button', { name: 'Set availability' }))
    await waitFor(() => expect(tools.calls('GET /api/staff/st2/availability')).toHaveLength(1))
    return tools
  }
  const checked = () =>
    within(dialog())
      .getAllByRole('checkbox')
      .map((c) => (c as HTMLInputElement).checked)

  it('with availability only on Saturday, only Saturday is checked', async () => {
    await openFor({ body: [{ day_of_week: 5, start_time: '10:00:00', end_time: '14:30:00' }] })
    await waitFor(() => expect(checked()).toEqual([false, false, false, false, false, true, false]))
    expect((screen.getByLabelText('Saturday start') as HTMLInputElement).value).toBe('10:00')
    expect((screen.getByLabelText('Saturday end') as HTMLInputElement).value).toBe('14:30')
    expect(within(dialog()).getAllByText('Unavailable')).toHaveLength(6)
    expect(within(dialog()).getByText('Bo Diaz')).toBeTruthy()
  })

  it.each([
    { name: 'never set', route: { body: [] } },
    { name: 'failed read', route: { status: 500 } },
  ])('$name: Monday–Friday 09:00–17:00, and saving stores those five', async ({ route }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user, bodies } = await openFor(route)
    expect(checked()).toEqual([true, true, true, true, true, false, false])
    expect((screen.getByLabelText('Monday start') as HTMLInputElement).value).toBe('09:00')
    await user.click(within(dialog()).getByRole('button', { name: 'Save availability' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('PUT /api/staff/st2/availability')).toEqual([
      [0, 1, 2, 3, 4].map((d) => ({ day_of_week: d, start_time: '09:00:00', end_time: '17:00:00' })),
    ])
  })

  it('a failed save stays open without a message', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const tools = open({ 'GET /api/staff/st2/availability': { body: [] }, 'PUT /api/staff/st2/availability': { status: 500 } })
    await screen.findByText('Bo Diaz')
    await tools.user.click(within(row('Bo Diaz')).getByRole('button', { name: 'Set availability' }))
    await tools.user.click(within(dialog()).getByRole('checkbox', { name: 'Sunday' }))
    await tools.user.click(within(dialog()).getByRole('button', { name: 'Save availability' }))
    await waitFor(() => expect(log).toHaveBeenCalled())
    expect(screen.getByRole('dialog')).toBeTruthy()
    expect(within(dialog()).queryByRole('alert')).toBeNull()
    expect(tools.bodies('PUT /api/staff/st2/availability')[0]).toHaveLength(6)
  })
})

describe('Mobile login dialog', () => {
  beforeEach(() => signIn(true))
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  async function openFor(name: string, routes: RouteTable) {
    const tools = open(routes)
    await screen.findByText(name)
    const key = name === 'Ann Lee' ? 'Reset password' : 'Set up mobile login'
    await tools.user.click(within(row(name)).getByRole('button', { name: key }))
    return tools
  }

  it('create: password before email, then the trimmed address; confirmation, then close and reload', async () => {
    const { user, bodies, calls } = await openFor('Bo Diaz', { 'POST /api/staff/st2/provision-login': { status: 204 } })
    expect(dialog().getAttribute('aria-label')).toBe('Set Up Mobile Login')
    expect(screen.getByText('Share this with Bo — they can change it in the app.')).toBeTruthy()
    await user.type(screen.getByLabelText('Temporary password'), 'x')
    await user.click(screen.getByRole('button', { name: 'Create Login' }))
    expect(within(dialog()).getByRole('alert').textContent).toBe('Password must be at least 6 characters.')
    await user.type(screen.getByLabelText('Temporary password'), 'xxxxx')
    await user.click(screen.getByRole('button', { name: 'Create Login' }))
    expect(within(dialog()).getByRole('alert').textContent).toBe('Email is required.')

    await user.type(screen.getByLabelText('Email address'), ' bo@example.com {Enter}')
    expect(await within(dialog()).findByText('Login created — they can now sign in to the mobile app.')).toBeTruthy()
    expect(bodies('POST /api/staff/st2/provision-login')).toEqual([
      { email: 'bo@example.com', password: 'xxxxxx', role: 'staff' },
    ])
    expect(calls('GET /api/staff')).toHaveLength(1)
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), { timeout: 3000 })
    expect(calls('GET /api/staff')).toHaveLength(2)
  })

  it('the confirmation stays 1.6 seconds', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true })
    const { user } = await openFor('Ann Lee', { 'POST /api/staff/st1/reset-password': { status: 204 } })
    await user.type(screen.getByLabelText('New password'), 'secret1')
    await user.click(screen.getByRole('button', { name: 'Update Password' }))
    expect(await within(dialog()).findByText('Password updated.')).toBeTruthy()
    vi.advanceTimersByTime(1500)
    expect(screen.queryByRole('dialog')).toBeTruthy()
    vi.advanceTimersByTime(200)
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
  })

  it('reset keeps the email and sends only the new password', async () => {
    const { user, bodies } = await openFor('Ann Lee', { 'POST /api/staff/st1/reset-password': { status: 204 } })
    expect(dialog().getAttribute('aria-label')).toBe('Reset Password')
    expect(screen.queryByRole('button', { name: 'Invite existing user' })).toBeNull()
    expect(screen.queryByLabelText('Email address')).toBeNull()
    expect(screen.getByText('Current email is kept. Only the password will change.')).toBeTruthy()
    await user.type(screen.getByLabelText('New password'), 'abc')
    await user.click(screen.getByRole('button', { name: 'Update Password' }))
    expect(within(dialog()).getByRole('alert').textContent).toBe('Password must be at least 6 characters.')
    await user.type(screen.getByLabelText('New password'), 'def')
    await user.click(screen.getByRole('button', { name: 'Update Password' }))
    expect(await within(dialog()).findByText('Password updated.')).toBeTruthy()
    expect(bodies('POST /api/staff/st1/reset-password')).toEqual([{ new_password: 'abcdef' }])
  })

  it('invite for an address with no account stays open with the explanation and reloads nothing', async () => {
    const { user, bodies, calls } = await openFor('Bo Diaz', {
      'POST /api/staff/st2/invite': { body: { invited_user_found: false } },
    })
    await user.type(screen.getByLabelText('Temporary password'), 'x')
    await user.click(screen.getByRole('button', { name: 'Create Login' }))
    expect(within(dialog()).getByRole('alert')).toBeTruthy()
    await user.click(screen.getByRole('button', { name: 'Invite existing user' }))
    // Switching clears the error; invite mode has no password to check.
    expect(within(dialog()).queryByRole('alert')).toBeNull()
    expect(dialog().getAttribute('aria-label')).toBe('Invite Existing User')
    expect(screen.queryByLabelText('Temporary password')).toBeNull()
    await user.type(screen.getByLabelText('Email address'), 'nobody@example.com')
    await user.click(screen.getByRole('button', { name: 'Send Invite' }))
    expect((await within(dialog()).findByRole('alert')).textContent).toBe(
      'No Tandor account exists for that email yet. Switch to “Create new login” to set them up, or check the address.',
    )
    expect(bodies('POST /api/staff/st2/invite')).toEqual([{ email: 'nobody@example.com', role: 'staff' }])
    await new Promise((r) => setTimeout(r, 1800))
    expect(screen.getByRole('dialog')).toBeTruthy()
    expect(calls('GET /api/staff')).toHaveLength(1)
  })

  it('invite found: success text with the address', async () => {
    const { user } = await openFor('Bo Diaz', { 'POST /api/staff/st2/invite': { body: { invited_user_found: true } } })
    await user.click(screen.getByRole('button', { name: 'Invite existing user' }))
    await user.type(screen.getByLabelText('Email address'), 'bo@else.org ')
    await user.click(screen.getByRole('button', { name: 'Send Invite' }))
    expect(
      await within(dialog()).findByText("Invitation sent to bo@else.org. They'll see it in their Tandor app and can accept to join."),
    ).toBeTruthy()
  })

  it('the staff email can be put back after editing the field', async () => {
    const withEmail = { ...BO, email: 'bo@example.com' }
    const { user } = await openFor('Bo Diaz', { 'GET /api/staff': { body: [ANN, withEmail] } })
    const field = screen.getByLabelText('Email address') as HTMLInputElement
    expect(field.value).toBe('bo@example.com')
    expect(screen.queryByRole('button', { name: /Use staff email/ })).toBeNull()
    await user.clear(field)
    await user.click(screen.getByRole('button', { name: 'Use staff email (bo@example.com)' }))
    expect(field.value).toBe('bo@example.com')
  })

  it('a refused request shows the service’s message and keeps the input', async () => {
    const { user } = await openFor('Bo Diaz', {
      'POST /api/staff/st2/provision-login': { status: 409, body: { error: 'That email already has a login.' } },
    })
    await user.type(screen.getByLabelText('Email address'), 'bo@example.com')
    await user.type(screen.getByLabelText('Temporary password'), 'secret1')
    await user.click(screen.getByRole('button', { name: 'Create Login' }))
    expect((await within(dialog()).findByRole('alert')).textContent).toBe('That email already has a login.')
    expect((screen.getByLabelText('Temporary password') as HTMLInputElement).value).toBe('secret1')
  })
})
