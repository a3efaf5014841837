import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { MemoryRouter, Route, Routes, useParams } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import type { Client } from './api'
import { clientCreateBody, clientUpdateBody, validateClientForm, type ClientForm } from './clientForm'
import { ClientsPage } from './ClientsPage'

const client = (over: Partial<Client> & { id: string; full_name: string }): Client => ({
  email: null,
  phone: null,
  address: null,
  notes: null,
  active: true,
  ...over,
})

const form = (over: Partial<ClientForm> = {}): ClientForm => ({
  fullName: 'Rae Moss',
  email: '',
  phone: '',
  address: '',
  notes: '',
  ...over,
})

describe('client bodies', () => {
  const loaded = client({
    id: 'c1',
    full_name: 'Rae Moss',
    email: 'rae@x.io',
    phone: '555',
    address: '1 Elm St',
    notes: 'Dog',
    billing_code: 'B-7',
  })

  it.each([
    {
      name: 'create omits every empty optional field',
      body: clientCreateBody('org1', form({ fullName: '  Rae Moss ' })),
      expected: { org_id: 'org1', full_name: 'Rae Moss' },
    },
    {
      name: 'create sends the filled ones',
      body: clientCreateBody('org1', form({ email: 'rae@x.io', notes: 'Dog' })),
      expected: { org_id: 'org1', full_name: 'Rae Moss', email: 'rae@x.io', notes: 'Dog' },
    },
    {
      name: 'update sends empty fields as null and keeps members it does not show',
      body: clientUpdateBody(loaded, form({ fullName: ' Rae M ', email: 'rae@x.io' }), false),
      expected: {
        id: 'c1',
        full_name: 'Rae M',
        email: 'rae@x.io',
        phone: null,
        address: null,
        notes: null,
        active: false,
        billing_code: 'B-7',
      },
    },
  ])('$name', ({ body, expected }) => {
    expect(JSON.parse(JSON.stringify(body))).toEqual(expected)
  })

  it.each([
    ['', 'Name is required'],
    [' \t', 'Name is required'],
    ['R', null],
  ])('name "%s" → %s', (fullName, message) => {
    expect(validateClientForm(form({ fullName }))).toBe(message)
  })
})

const RAE = client({ id: 'c1', full_name: 'Rae Moss', email: 'rae@x.io', phone: '555 0199', address: '1 Elm St', notes: 'Dog' })
const SAM = client({ id: 'c2', full_name: 'Sam Ng' })
const OLD = client({ id: 'c3', full_name: 'Old Client', active: false, address: 'Harbour Rd' })

function ClientDetail() {
  return <p>Client {useParams().id}</p>
}

function open(routes: RouteTable = {}) {
  const fetchMock = stubService({ 'GET /api/clients': { body: [RAE, SAM, OLD] }, ...routes })
  render(
    <MemoryRouter initialEntries={['/clients']}>
      <Routes>
        <Route path="/clients" element={<ClientsPage />} />
        <Route path="/clients/:id" element={<ClientDetail />} />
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

describe('Clients page', () => {
  beforeEach(() =>
    useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'office_user', orgId: 'org1', permissions: [] }),
  )
  afterEach(() => vi.unstubAllGlobals())

  it('lists active clients with contact, address and notes, and offers Add and Edit to everyone', async () => {
    open()
    await screen.findByText('Rae Moss')
    expect(screen.queryByText('Old Client')).toBeNull()
    expect(screen.getByText('2 clients')).toBeTruthy()
    const rae = within(row('Rae Moss'))
    for (const text of ['rae@x.io', '555 0199', '1 Elm St', 'Dog', 'Active']) expect(rae.getByText(text)).toBeTruthy()
    expect(within(row('Sam Ng')).getAllByText('—')).toHaveLength(3)
    expect(screen.getByRole('button', { name: 'Add Client' })).toBeTruthy()
    expect(rae.getByRole('button', { name: 'Edit' })).toBeTruthy()
    // Clients have no type or skill filters.
    expect(screen.queryByRole('combobox')).toBeNull()
  })

  it('searches name, email, phone and address; both statuses; nothing found', async () => {
    const { user } = open()
    await screen.findByText('Rae Moss')
    await user.click(screen.getByRole('button', { name: 'Inactive' }))
    await user.type(screen.getByRole('searchbox', { name: 'Search clients…' }), 'harbour')
    await waitFor(() => expect(screen.queryByText('Rae Moss')).toBeNull())
    expect(screen.getByText('Old Client')).toBeTruthy()
    expect(screen.getByText('1 client')).toBeTruthy()
    await user.clear(screen.getByRole('searchbox'))
    await user.type(screen.getByRole('searchbox'), 'Dog')
    expect(await screen.findByText('No clients found')).toBeTruthy()
  })

  it('a name opens the client’s page', async () => {
    const { user } = open()
    await user.click(await screen.findByRole('button', { name: /Sam Ng/ }))
    expect(screen.getByText('Client c2')).toBeTruthy()
  })

  it('adds a client without empty fields and reloads', async () => {
    const { user, bodies, calls } = open({ 'POST /api/clients': { status: 201, body: SAM } })
    await user.click(await screen.findByRole('button', { name: 'Add Client' }))
    expect(dialog().getAttribute('aria-label')).toBe('Add Client')
    expect(within(dialog()).queryByRole('checkbox')).toBeNull()
    await user.click(within(dialog()).getByRole('button', { name: 'Add client' }))
    expect(within(dialog()).getByRole('alert').textContent).toBe('Name is required')
    await user.type(screen.getByLabelText('Full name *'), 'Tia Cole')
    await user.type(screen.getByLabelText('Address'), '9 Oak Ave')
    await user.click(within(dialog()).getByRole('button', { name: 'Add client' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('POST /api/clients')).toEqual([{ org_id: 'org1', full_name: 'Tia Cole', address: '9 Oak Ave' }])
    expect(calls('GET /api/clients')).toHaveLength(2)
  })

  it('editing sends cleared fields as null and the Active box', async () => {
    const { user, bodies } = open({ 'PUT /api/clients/c1': { body: RAE } })
    await screen.findByText('Rae Moss')
    await user.click(within(row('Rae Moss')).getByRole('button', { name: 'Edit' }))
    expect(dialog().getAttribute('aria-label')).toBe('Edit Client')
    await user.clear(screen.getByLabelText('Phone'))
    await user.clear(screen.getByLabelText('Notes'))
    await user.click(within(dialog()).getByRole('checkbox', { name: 'Active' }))
    await user.click(within(dialog()).getByRole('button', { name: 'Save changes' }))
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull())
    expect(bodies('PUT /api/clients/c1')).toEqual([
      { id: 'c1', full_name: 'Rae Moss', email: 'rae@x.io', phone: null, address: '1 Elm St', notes: null, active: false },
    ])
  })

  it('any failed save reads "Failed to save" and keeps the input', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { user } = open({ 'PUT /api/clients/c2': { status: 400, body: { error: 'Something specific.' } } })
    await screen.findByText('Sam Ng')
    await user.click(within(row('Sam Ng')).getByRole('button', { name: 'Edit' }))
    await user.type(screen.getByLabelText('Email'), 'sam@x.io')
    await user.click(within(dialog()).getByRole('button', { name: 'Save changes' }))
    expect((await within(dialog()).findByRole('alert')).textContent).toBe('Failed to save')
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('sam@x.io')
  })
})
