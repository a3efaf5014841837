import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { orgTimeZone, resetZoneCacheForTests, zoneForLocation } from '../frame/timeZones'
import { useSession } from '../frame/session/sessionStore'
import { stubService, tokenFor } from '../testService'
import type { RouteTable } from '../testService'
import type { GeocodeResult, Location } from './api'
import { LocationsSection } from './LocationsSection'

const depot: Location = {
  id: 'l1',
  name: 'Depot',
  address: '1 Dock Rd',
  timezone: null,
  latitude: 51.5,
  longitude: -0.12,
  active: true,
}
const office: Location = {
  id: 'l2',
  name: 'Office',
  address: null,
  timezone: 'Europe/Paris',
  latitude: null,
  longitude: null,
  active: true,
}
const downing: GeocodeResult = {
  label: '10 Downing Street',
  context: 'London',
  address: '10 Downing St, London',
  latitude: 51.5034,
  longitude: -0.1276,
}

const echo = (init: RequestInit) => ({ body: JSON.parse(String(init.body)) as unknown })

function setup(initial: Location[] = [depot, office], overrides: RouteTable = {}) {
  const fetchMock = stubService({
    'PUT /api/locations/l1': echo,
    'PUT /api/locations/l2': echo,
    'POST /api/locations': (init) => ({ body: { ...(JSON.parse(String(init.body)) as object), id: 'l3', active: true } }),
    'PUT /api/settings/timezone': { status: 204 },
    'GET /api/settings/timezone': { body: 'Europe/London' },
    'GET /api/locations': { body: [depot, { ...office, timezone: null }] },
    'GET /api/geocode/search': { body: [downing] },
    ...overrides,
  })
  const onReload = vi.fn(async () => {})

  function Tab() {
    const [locations, setLocations] = useState(initial)
    return (
      <LocationsSection
        locations={locations}
        defaultZone="Europe/London"
        onLocationSaved={(saved) => setLocations((all) => all.map((l) => (l.id === saved.id ? saved : l)))}
        onReload={onReload}
      />
    )
  }
  render(<Tab />)

  /** Parsed bodies of the calls made so far to "METHOD /path". */
  const sent = (key: string) =>
    fetchMock.mock.calls
      .filter(([url, init]) => `${init?.method ?? 'GET'} ${new URL(url).pathname}` === key)
      .map(([, init]) => (init?.body === undefined ? undefined : (JSON.parse(String(init.body)) as unknown)))
  return { onReload, sent }
}

const row = (name: string) => screen.getByText(name).closest('li')!

describe('LocationsSection', () => {
  beforeEach(() => {
    resetZoneCacheForTests()
    useSession.getState().setAuth(tokenFor('org-1'), 'u1', 'Olive Owner', 'owner', 'org-1')
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('lists each location with its address and zone', async () => {
    setup()
    expect(within(row('Depot')).getByText('1 Dock Rd')).toBeTruthy()
    const depotZone = screen.getByLabelText('Time zone of Depot') as HTMLSelectElement
    expect(depotZone.selectedOptions[0]?.textContent).toBe('Org default (Europe/London)')
    const officeZone = screen.getByLabelText('Time zone of Office') as HTMLSelectElement
    expect(officeZone.selectedOptions[0]?.textContent).toBe('Europe/Paris')
  })

  it('"No locations yet" shows for an empty list and not while adding', async () => {
    setup([])
    expect(screen.getByText('No locations yet')).toBeTruthy()
    await userEvent.click(screen.getByRole('button', { name: 'Add location' }))
    expect(screen.queryByText('No locations yet')).toBeNull()
  })

  describe('a location zone', () => {
    it('back to "Org default (…)" sends timezone null with the rest of the record, then reloads the zone cache', async () => {
      const { sent } = setup()
      await userEvent.selectOptions(screen.getByLabelText('Time zone of Office'), 'Org default (Europe/London)')
      await waitFor(() => expect(sent('GET /api/locations')).toHaveLength(1))
      expect(sent('PUT /api/locations/l2')).toEqual([{ ...office, timezone: null }])
      expect(sent('GET /api/settings/timezone')).toHaveLength(1)
      await waitFor(() => expect(orgTimeZone()).toBe('Europe/London'))
      expect(zoneForLocation('l2')).toBe('Europe/London')
      expect((screen.getByLabelText('Time zone of Office') as HTMLSelectElement).value).toBe('')
    })

    it('a failed change leaves the row as it was and reports nothing', async () => {
      vi.spyOn(console, 'error').mockImplementation(() => {})
      const { sent } = setup(undefined, { 'PUT /api/locations/l2': { status: 500, body: { error: 'Boom' } } })
      const select = screen.getByLabelText('Time zone of Office') as HTMLSelectElement
      await userEvent.selectOptions(select, 'Asia/Tokyo')
      await waitFor(() => expect(select.value).toBe('Europe/Paris'))
      expect(sent('PUT /api/locations/l2')).toHaveLength(1)
      expect(sent('GET /api/locations')).toHaveLength(0)
      expect(screen.queryByText('Boom')).toBeNull()
    })
  })

  describe('geofence coordinates', () => {
    it.each([
      ['51.5', ''],
      ['', '-0.12'],
      ['51.5', 'west'],
    ])('latitude %j with longitude %j is refused with the both-or-neither message', async (lat, lon) => {
      const { sent } = setup()
      const officeRow = row('Office')
      if (lat) await userEvent.type(within(officeRow).getByLabelText('Latitude of Office'), lat)
      if (lon) await userEvent.type(within(officeRow).getByLabelText('Longitude of Office'), lon)
      await userEvent.click(within(officeRow).getByRole('button', { name: 'Save' }))
      expect(within(officeRow).getByText('Enter both latitude and longitude as numbers, or clear both.')).toBeTruthy()
      expect(sent('PUT /api/locations/l2')).toEqual([])
    })

    it('clearing both fields removes the pin and the row then reads "Not set — never geofenced"', async () => {
      const { sent } = setup()
      const depotRow = row('Depot')
      expect(within(depotRow).getByText('Set')).toBeTruthy()
      expect(within(depotRow).getByPlaceholderText('Search a new address to move the pin…')).toBeTruthy()
      await userEvent.clear(within(depotRow).getByLabelText('Latitude of Depot'))
      await userEvent.clear(within(depotRow).getByLabelText('Longitude of Depot'))
      await userEvent.click(within(depotRow).getByRole('button', { name: 'Save' }))
      expect(await within(depotRow).findByText('Not set — never geofenced')).toBeTruthy()
      expect(sent('PUT /api/locations/l1')).toEqual([{ ...depot, latitude: null, longitude: null }])
      expect(within(depotRow).getByPlaceholderText('Search an address to set the pin…')).toBeTruthy()
    })

    it('two numbers set the centre with the stored address, showing "Saving…" meanwhile', async () => {
      let answer: (() => void) | undefined
      const { sent } = setup()
      const fetchMock = vi.mocked(fetch)
      const plain = fetchMock.getMockImplementation()!
      fetchMock.mockImplementation(
        (input, init) => new Promise((resolve) => (answer = () => resolve(plain(input as string, init)))),
      )
      const officeRow = row('Office')
      await userEvent.type(within(officeRow).getByLabelText('Latitude of Office'), ' 48.85 ')
      await userEvent.type(within(officeRow).getByLabelText('Longitude of Office'), '2.35')
      await userEvent.click(within(officeRow).getByRole('button', { name: 'Save' }))
      expect(within(officeRow).getByRole('button', { name: 'Saving…' })).toBeTruthy()
      act(() => answer!())
      expect(await within(officeRow).findByText('Set')).toBeTruthy()
      expect(sent('PUT /api/locations/l2')).toEqual([{ ...office, latitude: 48.85, longitude: 2.35 }])
      expect((within(officeRow).getByLabelText('Latitude of Office') as HTMLInputElement).value).toBe('48.85')
    })

    it.each([
      [{ status: 400, body: { error: 'Latitude must be between -90 and 90.' } }, 'Latitude must be between -90 and 90.'],
      [{ status: 500, body: {} }, 'Request failed (500)'],
    ])('a refused save shows the service message under the row (%o)', async (route, message) => {
      setup(undefined, { 'PUT /api/locations/l2': route })
      const officeRow = row('Office')
      await userEvent.type(within(officeRow).getByLabelText('Latitude of Office'), '95')
      await userEvent.type(within(officeRow).getByLabelText('Longitude of Office'), '2')
      await userEvent.click(within(officeRow).getByRole('button', { name: 'Save' }))
      expect(await within(officeRow).findByText(message)).toBeTruthy()
      expect(within(officeRow).getByRole('button', { name: 'Save' })).toBeTruthy()
    })

    it('a save that cannot reach the service shows "Failed to save"', async () => {
      setup()
      vi.mocked(fetch).mockImplementation(async () => Promise.reject(new TypeError('Failed to fetch')))
      const officeRow = row('Office')
      await userEvent.type(within(officeRow).getByLabelText('Latitude of Office'), '48')
      await userEvent.type(within(officeRow).getByLabelText('Longitude of Office'), '2')
      await userEvent.click(within(officeRow).getByRole('button', { name: 'Save' }))
      expect(await within(officeRow).findByText('Failed to save')).toBeTruthy()
    })
  })

  it('picking an address for the geofence sends its address and coordinates and empties the search', async () => {
    const { sent } = setup()
    const officeRow = row('Office')
    const search = within(officeRow).getByPlaceholderText('Search an address to set the pin…') as HTMLInputElement
    await userEvent.type(search, 'Downing')
    await userEvent.click(await screen.findByText('10 Downing Street', undefined, { timeout: 3000 }))
    expect(await within(officeRow).findByText('Set')).toBeTruthy()
    expect(sent('PUT /api/locations/l2')).toEqual([
      { ...office, address: '10 Downing St, London', latitude: 51.5034, longitude: -0.1276 },
    ])
    expect(within(officeRow).getByText('10 Downing St, London')).toBeTruthy()
    expect((within(officeRow).getByPlaceholderText('Search a new address to move the pin…') as HTMLInputElement).value).toBe('')
    expect((within(officeRow).getByLabelText('Longitude of Office') as HTMLInputElement).value).toBe('-0.1276')
    expect(sent('GET /api/geocode/search')).toHaveLength(1)
  })

  describe('organisation default zone', () => {
    it('shows the choice at once, saves it, updates the cache and shows "Saved" for 2 seconds', async () => {
      vi.useFakeTimers()
      const { sent } = setup()
      const select = screen.getByLabelText('Organization default timezone') as HTMLSelectElement
      expect(select.value).toBe('Europe/London')
      fireEvent.change(select, { target: { value: 'Asia/Tokyo' } })
      expect(select.value).toBe('Asia/Tokyo')
      await act(() => vi.advanceTimersByTimeAsync(0))
      expect(sent('PUT /api/settings/timezone')).toEqual([{ timezone: 'Asia/Tokyo' }])
      expect(orgTimeZone()).toBe('Asia/Tokyo')
      expect(screen.getByText('Saved')).toBeTruthy()
      const depotZone = screen.getByLabelText('Time zone of Depot') as HTMLSelectElement
      expect(depotZone.selectedOptions[0]?.textContent).toBe('Org default (Asia/Tokyo)')
      await act(() => vi.advanceTimersByTimeAsync(1999))
      expect(screen.getByText('Saved')).toBeTruthy()
      await act(() => vi.advanceTimersByTimeAsync(1))
      expect(screen.queryByText('Saved')).toBeNull()
    })

    it('a failed save shows nothing and keeps the cached zone; the picker keeps the choice', async () => {
      vi.useFakeTimers()
      vi.spyOn(console, 'error').mockImplementation(() => {})
      setup(undefined, { 'PUT /api/settings/timezone': { status: 500, body: { error: 'Nope' } } })
      const select = screen.getByLabelText('Organization default timezone') as HTMLSelectElement
      fireEvent.change(select, { target: { value: 'Asia/Tokyo' } })
      await act(() => vi.advanceTimersByTimeAsync(0))
      expect(screen.queryByText('Saved')).toBeNull()
      expect(screen.queryByText('Nope')).toBeNull()
      expect(orgTimeZone()).toBe('UTC')
      expect(select.value).toBe('Asia/Tokyo')
    })
  })

  describe('adding a location', () => {
    const open = async () => {
      await userEvent.click(screen.getByRole('button', { name: 'Add location' }))
      return screen.getByPlaceholderText('Location name…') as HTMLInputElement
    }

    it('does nothing while the name is blank', async () => {
      const { sent } = setup()
      const name = await open()
      await userEvent.click(screen.getByRole('button', { name: 'Save' }))
      await userEvent.type(name, '   {Enter}')
      expect(sent('POST /api/locations')).toEqual([])
      expect(screen.getByPlaceholderText('Location name…')).toBeTruthy()
    })

    it('a picked address sets the centre; Save creates, closes the form and reloads the tab and the zones', async () => {
      const { sent, onReload } = setup()
      const name = await open()
      expect((screen.getByLabelText('Time zone of the new location') as HTMLSelectElement).selectedOptions[0]?.textContent).toBe(
        'Org default (Europe/London)',
      )
      await userEvent.type(name, '  Warehouse ')
      await userEvent.type(screen.getByPlaceholderText('Search address (optional)'), 'Downing')
      await userEvent.click(await screen.findByText('10 Downing Street', undefined, { timeout: 3000 }))
      expect((screen.getByPlaceholderText('Search address (optional)') as HTMLInputElement).value).toBe('10 Downing St, London')
      expect(screen.getByText('Geofence centre set from this address (51.50340, -0.12760)')).toBeTruthy()
      await userEvent.click(screen.getByRole('button', { name: 'Save' }))

      await waitFor(() => expect(sent('GET /api/settings/timezone')).toHaveLength(1))
      expect(sent('POST /api/locations')).toEqual([
        {
          org_id: 'org-1',
          name: 'Warehouse',
          address: '10 Downing St, London',
          timezone: null,
          latitude: 51.5034,
          longitude: -0.1276,
        },
      ])
      expect(onReload).toHaveBeenCalledTimes(1)
      expect(screen.queryByPlaceholderText('Location name…')).toBeNull()
      expect(sent('GET /api/geocode/search')).toHaveLength(1)
    })

    it('typing over a picked address drops its centre; Enter in the name saves', async () => {
      const { sent } = setup()
      const name = await open()
      const address = screen.getByPlaceholderText('Search address (optional)')
      await userEvent.type(address, 'Downing')
      await userEvent.click(await screen.findByText('10 Downing Street', undefined, { timeout: 3000 }))
      await userEvent.type(address, ' Gate ')
      expect(screen.queryByText(/Geofence centre set from this address/)).toBeNull()
      await userEvent.selectOptions(screen.getByLabelText('Time zone of the new location'), 'Asia/Tokyo')
      await userEvent.type(name, 'Gatehouse{Enter}')
      await waitFor(() => expect(sent('POST /api/locations')).toHaveLength(1))
      expect(sent('POST /api/locations')[0]).toEqual({
        org_id: 'org-1',
        name: 'Gatehouse',
        address: '10 Downing St, London Gate',
        timezone: 'Asia/Tokyo',
        latitude: null,
        longitude: null,
      })
    })

    it('an empty address is left out of the request', async () => {
      const { sent } = setup()
      const name = await open()
      await userEvent.type(name, 'Yard{Enter}')
      await waitFor(() => expect(sent('POST /api/locations')).toHaveLength(1))
      expect(sent('POST /api/locations')[0]).not.toHaveProperty('address')
    })

    it('a failed create keeps the form and its input and reports nothing', async () => {
      vi.spyOn(console, 'error').mockImplementation(() => {})
      const { sent, onReload } = setup(undefined, { 'POST /api/locations': { status: 400, body: { error: 'Duplicate name.' } } })
      const name = await open()
      await userEvent.type(name, 'Depot 2{Enter}')
      await waitFor(() => expect(sent('POST /api/locations')).toHaveLength(1))
      await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toBeTruthy())
      expect((screen.getByPlaceholderText('Location name…') as HTMLInputElement).value).toBe('Depot 2')
      expect(screen.queryByText('Duplicate name.')).toBeNull()
      expect(onReload).not.toHaveBeenCalled()
    })

    it('Cancel closes and clears the form', async () => {
      setup()
      const name = await open()
      await userEvent.type(name, 'Half-typed')
      await userEvent.click(screen.getByRole('button', { name: 'Cancel' }))
      expect(screen.queryByPlaceholderText('Location name…')).toBeNull()
      expect((await open()).value).toBe('')
    })
  })
})
