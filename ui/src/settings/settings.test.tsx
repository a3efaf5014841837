import { act, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { Link, MemoryRouter, Route, Routes, useLocation } from 'react-router'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useThemeStore, type ThemeMode } from '../app/theme/themeStore'
import { useFeatureFlags } from '../frame/featureFlags'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type RouteTable } from '../testService'
import { AppearanceSection } from './AppearanceSection'
import { FeaturesSection } from './FeaturesSection'
import { SettingsPage } from './SettingsPage'
import { tabFromQuery } from './settingsTabs'

const GENERAL_ROUTES: RouteTable = {
  'GET /api/service-types': {
    body: [{ id: 'st1', name: 'Home care', color: '#7367F0', active: true, required_skills: ['Driving'] }],
  },
  'GET /api/locations': {
    body: [{ id: 'l1', name: 'Head office', address: null, timezone: null, latitude: null, longitude: null, active: true }],
  },
  'GET /api/skills': { body: [{ id: 'sk2', name: 'Medication' }, { id: 'sk1', name: 'Driving' }] },
  'GET /api/settings/timezone': { body: 'Europe/London' },
  'GET /api/settings/features': { body: { clients_enabled: true } },
  'GET /api/pay-rates': { body: [] },
  'GET /api/clients': { body: [] },
  'GET /api/billing-rates': { body: [] },
}

function calls(fetchMock: ReturnType<typeof stubService>, method: string, path: string) {
  return fetchMock.mock.calls.filter(([url, init]) => (init?.method ?? 'GET') === method && new URL(url).pathname === path)
}

function Address() {
  const location = useLocation()
  return <output aria-label="address">{location.pathname + location.search}</output>
}

function renderPage(path: string, routes: RouteTable = {}) {
  const fetchMock = stubService({ ...GENERAL_ROUTES, ...routes })
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route
          path="/settings"
          element={
            <>
              <SettingsPage />
              <Address />
              <Link to="/settings?tab=team">team link</Link>
              <Link to="/settings?tab=nonsense">odd link</Link>
              <Link to="/settings">plain link</Link>
            </>
          }
        />
      </Routes>
    </MemoryRouter>,
  )
  return { fetchMock, user: userEvent.setup() }
}

function openTab(): string | null {
  return screen.getByRole('tab', { selected: true }).textContent
}

beforeEach(() => {
  useSession.getState().setAuth('tok', 'u1', 'Ann', 'owner', 'org1')
  useFeatureFlags.setState({ clientsEnabled: true, loaded: false })
})
afterEach(() => {
  vi.unstubAllGlobals()
  useSession.getState().logout()
  useThemeStore.setState({ mode: 'system' })
})

describe('tabFromQuery', () => {
  it.each([
    ['general', 'general'],
    ['docs', 'docs'],
    ['billingrates', 'billingrates'],
    ['Team', 'general'],
    ['pay rates', 'general'],
    ['', 'general'],
    [null, 'general'],
  ])('%j → %s', (value, tab) => {
    expect(tabFromQuery(value)).toBe(tab)
  })
})

describe('SettingsPage', () => {
  it('shows the tabs in order', () => {
    renderPage('/settings')
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Settings')
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'General',
      'Team',
      'Pay rates',
      'Billing rates',
      'Permissions',
      'Scheduling',
      'Mobile',
      'Notifications',
      'Automations',
      'Integrations',
      'Docs',
    ])
  })

  it.each([
    ['/settings?tab=docs', 'Docs'],
    ['/settings?tab=team', 'Team'],
    ['/settings?tab=payrates', 'Pay rates'],
    ['/settings?tab=billingrates', 'Billing rates'],
    ['/settings?tab=bogus', 'General'],
    ['/settings?tab=', 'General'],
    ['/settings', 'General'],
  ])('%s opens %s', (path, label) => {
    renderPage(path)
    expect(openTab()).toBe(label)
  })

  it('a tab that later work fills shows a placeholder', () => {
    renderPage('/settings?tab=integrations')
    const panel = screen.getByRole('tabpanel')
    expect(within(panel).getByRole('heading').textContent).toBe('Integrations')
    expect(within(panel).getByText('Coming soon.')).toBeTruthy()
  })

  it('follows the query while open; pressing a tab leaves the address alone', async () => {
    const { user } = renderPage('/settings')
    await user.click(screen.getByRole('tab', { name: 'Pay rates' }))
    expect(openTab()).toBe('Pay rates')
    expect(screen.getByLabelText('address').textContent).toBe('/settings')
    await user.click(screen.getByRole('link', { name: 'team link' }))
    expect(openTab()).toBe('Team')
    await user.click(screen.getByRole('tab', { name: 'Docs' }))
    expect(screen.getByLabelText('address').textContent).toBe('/settings?tab=team')
    // The same link again, after switching away, opens its tab again.
    await user.click(screen.getByRole('link', { name: 'team link' }))
    expect(openTab()).toBe('Team')
    await user.click(screen.getByRole('link', { name: 'odd link' }))
    expect(openTab()).toBe('General')
    await user.click(screen.getByRole('tab', { name: 'Mobile' }))
    await user.click(screen.getByRole('link', { name: 'plain link' }))
    expect(openTab()).toBe('General')
  })

  it('reads the General data once when the page opens, the pay rates each time their tab opens', async () => {
    const { fetchMock, user } = renderPage('/settings?tab=payrates')
    // The skill picker of the Pay rates tab uses the catalogue loaded for the page, in name order.
    await waitFor(() =>
      expect(within(screen.getByLabelText('Skill')).getAllByRole('option').map((o) => o.textContent)).toEqual([
        'Select skill…',
        'Driving',
        'Medication',
      ]),
    )
    await user.click(screen.getByRole('tab', { name: 'General' }))
    expect(await screen.findByText('Home care')).toBeTruthy()
    expect(screen.getByText('Head office')).toBeTruthy()
    await user.click(screen.getByRole('tab', { name: 'Pay rates' }))
    await user.click(screen.getByRole('tab', { name: 'General' }))
    for (const path of ['/api/service-types', '/api/locations', '/api/skills', '/api/settings/timezone']) {
      expect(calls(fetchMock, 'GET', path)).toHaveLength(1)
    }
    expect(calls(fetchMock, 'GET', '/api/pay-rates')).toHaveLength(2)
  })

  it('the General tab shows its sections in order and reloads all four lists after a service-type change', async () => {
    const { fetchMock, user } = renderPage('/settings', { 'PUT /api/service-types/st1': { body: {} } })
    await screen.findByText('Home care')
    const sections = ['Appearance', 'Features', 'Service Types', 'Locations', 'Skills catalog']
    const headings = within(screen.getByRole('tabpanel'))
      .getAllByRole('heading')
      .map((h) => h.textContent)
      .filter((text) => sections.includes(text ?? ''))
    expect(headings).toEqual(['Appearance', 'Features', 'Service Types', 'Locations', 'Skills catalog'])
    await user.click(screen.getByRole('button', { name: 'Active' }))
    await waitFor(() => {
      for (const path of ['/api/service-types', '/api/locations', '/api/skills', '/api/settings/timezone']) {
        expect(calls(fetchMock, 'GET', path)).toHaveLength(2)
      }
    })
  })

  it('a new skill joins the catalogue in name order', async () => {
    const { user } = renderPage('/settings', { 'POST /api/skills': { body: { id: 'sk3', name: 'Bathing' } } })
    await screen.findByRole('button', { name: 'Delete Driving' })
    await user.type(screen.getByPlaceholderText('Add skill…'), 'Bathing{Enter}')
    await screen.findByRole('button', { name: 'Delete Bathing' })
    const names = screen.getAllByRole('button', { name: /^Delete / }).map((b) => b.getAttribute('aria-label'))
    expect(names).toEqual(['Delete Bathing', 'Delete Driving', 'Delete Medication'])
  })
})

describe('AppearanceSection', () => {
  it.each(['light', 'dark', 'system'] as ThemeMode[])('highlights only the %s button', (mode) => {
    useThemeStore.setState({ mode })
    render(<AppearanceSection />)
    const pressed = screen.getAllByRole('button').filter((b) => b.getAttribute('aria-pressed') === 'true')
    expect(pressed.map((b) => b.textContent)).toEqual([{ light: 'Light', dark: 'Dark', system: 'System' }[mode]])
  })

  it('pressing a button sets that mode, including System', async () => {
    useThemeStore.setState({ mode: 'dark' })
    const user = userEvent.setup()
    render(<AppearanceSection />)
    await user.click(screen.getByRole('button', { name: 'System' }))
    expect(useThemeStore.getState().mode).toBe('system')
    await user.click(screen.getByRole('button', { name: 'Light' }))
    expect(useThemeStore.getState().mode).toBe('light')
    expect(screen.getByRole('button', { name: 'Light' }).getAttribute('aria-pressed')).toBe('true')
  })
})

describe('FeaturesSection', () => {
  it('reads the flags when shown', async () => {
    const fetchMock = stubService({ 'GET /api/settings/features': { body: { clients_enabled: false } } })
    render(<FeaturesSection />)
    const box = screen.getByRole('checkbox', { name: /Client tracking/ }) as HTMLInputElement
    await waitFor(() => expect(box.checked).toBe(false))
    expect(calls(fetchMock, 'GET', '/api/settings/features')).toHaveLength(1)
  })

  it('saves at once and is disabled while the request runs', async () => {
    let answer: (response: Response) => void = () => {}
    const fetchMock = vi.fn((_url: string, init: RequestInit = {}) => {
      if (init.method === 'PUT') return new Promise<Response>((resolve) => (answer = resolve))
      return Promise.resolve(Response.json({ clients_enabled: true }))
    })
    vi.stubGlobal('fetch', fetchMock)
    const user = userEvent.setup()
    render(<FeaturesSection />)
    const box = screen.getByRole('checkbox', { name: /Client tracking/ }) as HTMLInputElement
    await waitFor(() => expect(useFeatureFlags.getState().loaded).toBe(true))
    await user.click(box)
    expect(box.disabled).toBe(true)
    const put = fetchMock.mock.calls.find(([, init]) => init?.method === 'PUT')
    expect(JSON.parse(String(put?.[1]?.body))).toEqual({ clients_enabled: false })
    await act(async () => answer(Response.json({ clients_enabled: false })))
    expect(box.disabled).toBe(false)
    expect(box.checked).toBe(false)
    expect(useFeatureFlags.getState().clientsEnabled).toBe(false)
  })

  it.each([
    ['the service message', { status: 403, body: { error: 'Only owners can change features.' } }, 'Only owners can change features.'],
    ['the default text of a reply without a message', { status: 500 }, 'Request failed (500)'],
  ])('a failed save shows %s and leaves the flag', async (_case, reply, text) => {
    stubService({ 'GET /api/settings/features': { body: { clients_enabled: true } }, 'PUT /api/settings/features': reply })
    const user = userEvent.setup()
    render(<FeaturesSection />)
    const box = screen.getByRole('checkbox', { name: /Client tracking/ }) as HTMLInputElement
    await user.click(box)
    expect((await screen.findByRole('alert')).textContent).toBe(text)
    expect(box.checked).toBe(true)
    expect(box.disabled).toBe(false)
  })

  it('a save with no reply at all shows "Failed to save"', async () => {
    vi.stubGlobal('fetch', vi.fn(async (_url: string, init: RequestInit = {}) => {
      if (init.method === 'PUT') throw new TypeError('Failed to fetch')
      return Response.json({ clients_enabled: true })
    }))
    const user = userEvent.setup()
    render(<FeaturesSection />)
    await user.click(screen.getByRole('checkbox', { name: /Client tracking/ }))
    expect((await screen.findByRole('alert')).textContent).toBe('Failed to save')
  })
})
