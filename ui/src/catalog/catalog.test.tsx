import { render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import type { ServiceType, Skill } from './api'
import { BillingRatesTab } from './BillingRatesTab'
import { PayRatesTab } from './PayRatesTab'
import { ServiceTypesSection } from './ServiceTypesSection'
import { SkillChipPicker } from './SkillChipPicker'
import { SkillsCatalogSection } from './SkillsCatalogSection'
import { todayOnDevice } from '../shared/today'

const skills: Skill[] = [
  { id: 'sk-drv', name: 'Driving' },
  { id: 'sk-med', name: 'Medication' },
]

/** Bodies sent to "METHOD /path", parsed. */
function sent(fetchMock: ReturnType<typeof stubService>, method: string, path: string): unknown[] {
  return fetchMock.mock.calls
    .filter(([url, init]) => (init?.method ?? 'GET') === method && new URL(url).pathname === path)
    .map(([, init]) => (init?.body === undefined ? undefined : JSON.parse(String(init.body))))
}

beforeEach(() => useSession.getState().setAuth('tok', 'u1', 'Ann', 'owner', 'org1'))
afterEach(() => {
  vi.unstubAllGlobals()
  useSession.getState().logout()
})

describe('SkillChipPicker', () => {
  function Harness({ catalogue, initial }: { catalogue: Skill[]; initial: string[] }) {
    const [chosen, setChosen] = useState(initial)
    return (
      <>
        <SkillChipPicker catalogue={catalogue} chosen={chosen} onChange={setChosen} />
        <output>{chosen.join(',')}</output>
      </>
    )
  }

  it('with an empty catalogue points to the Skills catalog section', () => {
    render(<Harness catalogue={[]} initial={[]} />)
    expect(screen.getByText('No skills in catalog yet — add them in the Skills catalog section below.')).toBeTruthy()
  })

  it('marks chosen chips with a tick and toggles them, keeping catalogue order', async () => {
    const user = userEvent.setup()
    render(<Harness catalogue={skills} initial={['sk-med']} />)
    expect(screen.getByRole('button', { name: '✓ Medication' }).getAttribute('aria-pressed')).toBe('true')
    expect(screen.getByRole('button', { name: 'Driving' }).getAttribute('aria-pressed')).toBe('false')
    await user.click(screen.getByRole('button', { name: 'Driving' }))
    expect(screen.getByRole('status').textContent).toBe('sk-drv,sk-med')
    await user.click(screen.getByRole('button', { name: '✓ Medication' }))
    expect(screen.getByRole('status').textContent).toBe('sk-drv')
    expect(screen.getByRole('button', { name: 'Medication' })).toBeTruthy()
  })
})

describe('ServiceTypesSection', () => {
  const types: ServiceType[] = [
    { id: 'st1', name: 'Home care', color: null, active: true, required_skills: ['Medication', 'Forklift'] },
    { id: 'st2', name: 'Cleaning', color: '#28C76F', active: false, required_skills: [] },
  ]

  function renderSection(routes: RouteTable, serviceTypes = types) {
    const fetchMock = stubService(routes)
    const onReload = vi.fn(async () => {})
    render(<ServiceTypesSection serviceTypes={serviceTypes} skills={skills} onReload={onReload} />)
    return { fetchMock, onReload, user: userEvent.setup() }
  }

  it('shows the empty line only while not adding', async () => {
    const { user } = renderSection({}, [])
    expect(screen.getByText('No service types yet')).toBeTruthy()
    await user.click(screen.getByRole('button', { name: 'Add type' }))
    expect(screen.queryByText('No service types yet')).toBeNull()
    expect(screen.getByPlaceholderText('Service type name…')).toBe(document.activeElement)
  })

  it('the pill flips active, leaves out a null colour, drops unknown skills and reloads', async () => {
    const { fetchMock, onReload, user } = renderSection({ 'PUT /api/service-types/st1': { body: {} } })
    await user.click(screen.getByRole('button', { name: 'Active' }))
    await waitFor(() => expect(onReload).toHaveBeenCalledOnce())
    expect(sent(fetchMock, 'PUT', '/api/service-types/st1')).toStrictEqual([
      { id: 'st1', name: 'Home care', active: false, required_skill_ids: ['sk-med'] },
    ])
  })

  it('a failed toggle reports nothing and does not reload', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { onReload, user } = renderSection({ 'PUT /api/service-types/st2': { status: 500, body: { error: 'No.' } } })
    await user.click(screen.getByRole('button', { name: 'Inactive' }))
    await waitFor(() => expect(logged).toHaveBeenCalledOnce())
    expect(onReload).not.toHaveBeenCalled()
    expect(screen.queryByText('No.')).toBeNull()
  })

  it('edit starts on the first colour when none is set and sends a blank name as typed', async () => {
    const { fetchMock, onReload, user } = renderSection({ 'PUT /api/service-types/st1': { body: {} } })
    await user.click(screen.getByRole('button', { name: 'Edit Home care' }))
    expect(screen.getByRole('radio', { name: '#7367F0' }).getAttribute('aria-checked')).toBe('true')
    expect(screen.getByRole('button', { name: '✓ Medication' })).toBeTruthy()
    await user.clear(screen.getByLabelText('Service type name'))
    await user.click(screen.getByRole('radio', { name: '#FF9F43' }))
    await user.click(screen.getByRole('button', { name: 'Driving' }))
    await user.click(screen.getByRole('button', { name: 'Save' }))
    await waitFor(() => expect(onReload).toHaveBeenCalledOnce())
    expect(sent(fetchMock, 'PUT', '/api/service-types/st1')).toStrictEqual([
      { id: 'st1', name: '', color: '#FF9F43', active: true, required_skill_ids: ['sk-drv', 'sk-med'] },
    ])
    expect(screen.queryByLabelText('Service type name')).toBeNull()
  })

  it('only one row is in edit mode at a time', async () => {
    const { user } = renderSection({})
    await user.click(screen.getByRole('button', { name: 'Edit Home care' }))
    await user.click(screen.getByRole('button', { name: 'Edit Cleaning' }))
    expect(screen.getAllByLabelText('Service type name')).toHaveLength(1)
    expect((screen.getByLabelText('Service type name') as HTMLInputElement).value).toBe('Cleaning')
    expect(screen.getByRole('radio', { name: '#28C76F' }).getAttribute('aria-checked')).toBe('true')
  })

  it('adding refuses a blank name, then sends the trimmed name with Enter and closes the row', async () => {
    const { fetchMock, onReload, user } = renderSection({ 'POST /api/service-types': { body: {} } })
    await user.click(screen.getByRole('button', { name: 'Add type' }))
    await user.type(screen.getByPlaceholderText('Service type name…'), '   {Enter}')
    await user.click(screen.getByRole('button', { name: 'Save' }))
    expect(sent(fetchMock, 'POST', '/api/service-types')).toHaveLength(0)
    await user.clear(screen.getByPlaceholderText('Service type name…'))
    await user.click(screen.getByRole('button', { name: 'Medication' }))
    await user.type(screen.getByPlaceholderText('Service type name…'), ' Night shift {Enter}')
    await waitFor(() => expect(onReload).toHaveBeenCalledOnce())
    expect(sent(fetchMock, 'POST', '/api/service-types')).toStrictEqual([
      { org_id: 'org1', name: 'Night shift', color: '#7367F0', required_skill_ids: ['sk-med'] },
    ])
    expect(screen.queryByPlaceholderText('Service type name…')).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Add type' }))
    expect((screen.getByPlaceholderText('Service type name…') as HTMLInputElement).value).toBe('')
    expect(screen.getByRole('button', { name: 'Medication' }).getAttribute('aria-pressed')).toBe('false')
  })

  it('× closes the add row and clears the skill choice', async () => {
    const { user } = renderSection({})
    await user.click(screen.getByRole('button', { name: 'Add type' }))
    await user.click(screen.getByRole('button', { name: 'Driving' }))
    await user.click(screen.getByRole('button', { name: 'Cancel' }))
    expect(screen.queryByPlaceholderText('Service type name…')).toBeNull()
    await user.click(screen.getByRole('button', { name: 'Add type' }))
    expect(screen.getByRole('button', { name: 'Driving' }).getAttribute('aria-pressed')).toBe('false')
  })
})

describe('SkillsCatalogSection', () => {
  function Harness({ onReload }: { onReload: () => Promise<void> }) {
    const [list, setList] = useState(skills)
    return (
      <SkillsCatalogSection
        skills={list}
        onSkillAdded={(skill) => setList((l) => [...l, skill].sort((a, b) => a.name.localeCompare(b.name)))}
        onReload={onReload}
      />
    )
  }

  it('adds the trimmed name with Enter and clears the field; Add is disabled while blank', async () => {
    const fetchMock = stubService({ 'POST /api/skills': { body: { id: 'sk-bath', name: 'Bathing' } } })
    const user = userEvent.setup()
    render(<Harness onReload={vi.fn(async () => {})} />)
    expect(screen.getByRole('button', { name: 'Add' }).hasAttribute('disabled')).toBe(true)
    await user.type(screen.getByPlaceholderText('Add skill…'), '   ')
    expect(screen.getByRole('button', { name: 'Add' }).hasAttribute('disabled')).toBe(true)
    await user.type(screen.getByPlaceholderText('Add skill…'), 'Bathing {Enter}')
    await waitFor(() => expect((screen.getByPlaceholderText('Add skill…') as HTMLInputElement).value).toBe(''))
    expect(sent(fetchMock, 'POST', '/api/skills')).toStrictEqual([{ name: 'Bathing' }])
    expect(screen.getByRole('button', { name: 'Delete Bathing' })).toBeTruthy()
  })

  it('deletes without asking and reloads', async () => {
    const fetchMock = stubService({ 'DELETE /api/skills/sk-drv': { status: 204 } })
    const onReload = vi.fn(async () => {})
    render(<Harness onReload={onReload} />)
    await userEvent.setup().click(screen.getByRole('button', { name: 'Delete Driving' }))
    await waitFor(() => expect(onReload).toHaveBeenCalledOnce())
    expect(sent(fetchMock, 'DELETE', '/api/skills/sk-drv')).toHaveLength(1)
  })

  it('shows the empty line', () => {
    render(<SkillsCatalogSection skills={[]} onSkillAdded={() => {}} onReload={async () => {}} />)
    expect(screen.getByText('No skills yet')).toBeTruthy()
  })
})

describe('PayRatesTab', () => {
  const rates = [{ id: 'pr1', staff_name: 'Ann Lee', skill_name: 'Driving', rate: 21.5, effective_date: '2025-01-06' }]

  async function fillAndApply(user: ReturnType<typeof userEvent.setup>, skill: string, amount: string) {
    if (skill !== '') await user.selectOptions(screen.getByLabelText('Skill'), skill)
    if (amount !== '') await user.type(screen.getByLabelText('Adjustment ($/hr)'), amount)
    await user.click(screen.getByRole('button', { name: 'Apply adjustment to all matching staff' }))
  }

  it('lists the rates with two decimals and deletes a row without asking', async () => {
    let list = rates
    const fetchMock = stubService({
      'GET /api/pay-rates': () => ({ body: list }),
      'DELETE /api/pay-rates/pr1': () => {
        list = []
        return { status: 204 }
      },
    })
    const user = userEvent.setup()
    render(<PayRatesTab skills={skills} />)
    const row = (await screen.findByText('Ann Lee')).closest('tr')!
    expect(within(row).getByText('$21.50/hr')).toBeTruthy()
    expect(within(row).getByText('2025-01-06')).toBeTruthy()
    await user.click(within(row).getByRole('button', { name: 'Delete rate for Ann Lee' }))
    expect(await screen.findByText('No pay rates set yet')).toBeTruthy()
    expect(sent(fetchMock, 'GET', '/api/pay-rates')).toHaveLength(2)
  })

  it.each([
    ['no skill', '', '5', 'Select a skill'],
    ['a zero amount', 'Driving', '0', 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
    ['no amount', 'Driving', '', 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)'],
  ])('%s is refused before any request', async (_case, skill, amount, message) => {
    const fetchMock = stubService({ 'GET /api/pay-rates': { body: [] } })
    const user = userEvent.setup()
    render(<PayRatesTab skills={skills} />)
    await fillAndApply(user, skill, amount)
    expect(screen.getByRole('alert').textContent).toBe(message)
    expect(sent(fetchMock, 'POST', '/api/pay-rates/bulk')).toHaveLength(0)
  })

  it('a cleared date is refused', async () => {
    const fetchMock = stubService({ 'GET /api/pay-rates': { body: [] } })
    const user = userEvent.setup()
    render(<PayRatesTab skills={skills} />)
    await user.clear(screen.getByLabelText('Effective from'))
    await fillAndApply(user, 'Driving', '1')
    expect(screen.getByRole('alert').textContent).toBe('Effective date is required')
    expect(sent(fetchMock, 'POST', '/api/pay-rates/bulk')).toHaveLength(0)
  })

  it.each([
    ['-0.5', 4, '$-0.50 applied to 4 staff members', -0.5],
    ['2.5', 3, '+$2.50 applied to 3 staff members', 2.5],
    ['3', 0, 'No staff found with an existing rate for that skill', 3],
  ])('amount %s adjusting %s staff reads %j, then the form resets and the list reloads', async (amount, updated, line, delta) => {
    const fetchMock = stubService({ 'GET /api/pay-rates': { body: [] }, 'POST /api/pay-rates/bulk': { body: { updated } } })
    const user = userEvent.setup()
    render(<PayRatesTab skills={skills} />)
    await user.clear(screen.getByLabelText('Effective from'))
    await user.type(screen.getByLabelText('Effective from'), '2030-05-01')
    await fillAndApply(user, 'Medication', amount)
    expect((await screen.findByRole('status')).textContent).toBe(line)
    expect(sent(fetchMock, 'POST', '/api/pay-rates/bulk')).toStrictEqual([
      { skill_id: 'sk-med', delta, effective_date: '2030-05-01' },
    ])
    expect((screen.getByLabelText('Skill') as HTMLSelectElement).value).toBe('')
    expect((screen.getByLabelText('Adjustment ($/hr)') as HTMLInputElement).value).toBe('')
    expect((screen.getByLabelText('Effective from') as HTMLInputElement).value).toBe(todayOnDevice())
    await waitFor(() => expect(sent(fetchMock, 'GET', '/api/pay-rates')).toHaveLength(2))
  })

  it('a failed adjustment keeps the inputs', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    stubService({ 'GET /api/pay-rates': { body: [] }, 'POST /api/pay-rates/bulk': { status: 500, body: { error: 'Boom' } } })
    const user = userEvent.setup()
    render(<PayRatesTab skills={skills} />)
    await fillAndApply(user, 'Driving', '1.25')
    expect((await screen.findByRole('alert')).textContent).toBe('Failed to apply adjustment')
    expect((screen.getByLabelText('Skill') as HTMLSelectElement).value).toBe('sk-drv')
    expect((screen.getByLabelText('Adjustment ($/hr)') as HTMLInputElement).value).toBe('1.25')
  })
})

describe('BillingRatesTab', () => {
  const types: ServiceType[] = [
    { id: 'st1', name: 'Home care', color: null, active: true, required_skills: [] },
    { id: 'st2', name: 'Retired', color: null, active: false, required_skills: [] },
  ]
  const clients = [
    { id: 'c1', full_name: 'Acme', active: true },
    { id: 'c2', full_name: 'Gone Ltd', active: false },
  ]
  const billing = [
    { id: 'br1', service_type_name: 'Home care', client_name: null, rate: 1234.5, effective_date: '2025-01-01' },
    { id: 'br2', service_type_name: 'Home care', client_name: 'Acme', rate: 40, effective_date: '2025-02-01' },
  ]

  function renderTab(extra: RouteTable = {}) {
    const fetchMock = stubService({
      'GET /api/service-types': { body: types },
      'GET /api/clients': { body: clients },
      'GET /api/billing-rates': { body: billing },
      ...extra,
    })
    render(<BillingRatesTab />)
    return { fetchMock, user: userEvent.setup() }
  }

  it('pickers hold only active service types and clients; the table shows Default and the currency format', async () => {
    renderTab()
    await screen.findByText('$1,234.50/hr')
    const typeOptions = within(screen.getByLabelText('Service type')).getAllByRole('option').map((o) => o.textContent)
    expect(typeOptions).toEqual(['Select…', 'Home care'])
    const clientOptions = within(screen.getByLabelText('Client (optional)')).getAllByRole('option').map((o) => o.textContent)
    expect(clientOptions).toEqual(['Default (all clients)', 'Acme'])
    expect(screen.getByText('Default').tagName).toBe('EM')
    expect(screen.getByText('$40.00/hr')).toBeTruthy()
  })

  it.each([
    ['no service type', '', '5', 'Pick a service type.'],
    ['a negative rate', 'Home care', '-1', 'Enter a valid hourly rate.'],
    ['no rate', 'Home care', '', 'Enter a valid hourly rate.'],
  ])('%s is refused before any request', async (_case, type, rate, message) => {
    const { fetchMock, user } = renderTab()
    await screen.findByText('$40.00/hr')
    if (type !== '') await user.selectOptions(screen.getByLabelText('Service type'), type)
    if (rate !== '') await user.type(screen.getByLabelText('Rate ($/hr)'), rate)
    await user.click(screen.getByRole('button', { name: 'Save rate' }))
    expect(screen.getByRole('alert').textContent).toBe(message)
    expect(sent(fetchMock, 'POST', '/api/billing-rates')).toHaveLength(0)
  })

  it('a save keeps service type, client and date, clears the rate and reloads all three lists', async () => {
    const { fetchMock, user } = renderTab({ 'POST /api/billing-rates': { body: {} } })
    await screen.findByText('$40.00/hr')
    await user.selectOptions(screen.getByLabelText('Service type'), 'Home care')
    await user.selectOptions(screen.getByLabelText('Client (optional)'), 'Acme')
    await user.clear(screen.getByLabelText('Effective date'))
    await user.type(screen.getByLabelText('Effective date'), '2025-06-01')
    await user.type(screen.getByLabelText('Rate ($/hr)'), '42.5')
    await user.click(screen.getByRole('button', { name: 'Save rate' }))
    await waitFor(() => expect((screen.getByLabelText('Rate ($/hr)') as HTMLInputElement).value).toBe(''))
    expect(sent(fetchMock, 'POST', '/api/billing-rates')).toStrictEqual([
      { service_type_id: 'st1', client_id: 'c1', rate: 42.5, effective_date: '2025-06-01' },
    ])
    expect((screen.getByLabelText('Service type') as HTMLSelectElement).value).toBe('st1')
    expect((screen.getByLabelText('Client (optional)') as HTMLSelectElement).value).toBe('c1')
    expect((screen.getByLabelText('Effective date') as HTMLInputElement).value).toBe('2025-06-01')
    for (const path of ['/api/service-types', '/api/clients', '/api/billing-rates']) {
      expect(sent(fetchMock, 'GET', path)).toHaveLength(2)
    }
  })

  it('a refused save shows the service text and keeps the rate', async () => {
    const { user } = renderTab({ 'POST /api/billing-rates': { status: 400, body: { error: 'Effective date is invalid.' } } })
    await screen.findByText('$40.00/hr')
    await user.selectOptions(screen.getByLabelText('Service type'), 'Home care')
    await user.type(screen.getByLabelText('Rate ($/hr)'), '10')
    await user.click(screen.getByRole('button', { name: 'Save rate' }))
    expect((await screen.findByRole('alert')).textContent).toBe('Effective date is invalid.')
    expect((screen.getByLabelText('Rate ($/hr)') as HTMLInputElement).value).toBe('10')
  })

  it('delete removes the row locally on success and keeps it on failure', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { fetchMock, user } = renderTab({
      'DELETE /api/billing-rates/br2': { status: 204 },
      'DELETE /api/billing-rates/br1': { status: 500, body: { error: 'No.' } },
    })
    await screen.findByText('$40.00/hr')
    const [first, second] = screen.getAllByRole('button', { name: 'Delete rate' })
    await user.click(second!)
    await waitFor(() => expect(screen.queryByText('$40.00/hr')).toBeNull())
    await user.click(first!)
    await waitFor(() => expect(sent(fetchMock, 'DELETE', '/api/billing-rates/br1')).toHaveLength(1))
    expect(screen.getByText('$1,234.50/hr')).toBeTruthy()
    expect(sent(fetchMock, 'GET', '/api/billing-rates')).toHaveLength(1)
  })

  it('shows the empty line', async () => {
    renderTab({ 'GET /api/billing-rates': { body: [] } })
    expect(await screen.findByText('No billing rates set yet')).toBeTruthy()
  })
})
