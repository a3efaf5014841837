import { act, fireEvent, render, screen } from '@testing-library/react'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { stubService } from '../testService'
import type { RouteTable } from '../testService'
import { AddressSearchField } from './AddressSearchField'
import type { GeocodeResult } from './api'

const results: GeocodeResult[] = [
  { label: '10 Downing Street', context: 'London, England', address: '10 Downing St, London', latitude: 51.5034, longitude: -0.1276 },
  { label: 'Downing College', address: 'Regent St, Cambridge', latitude: 52.2, longitude: 0.12 },
  { label: 'Downingtown', context: 'Pennsylvania', address: 'Downingtown, PA', latitude: 40.0, longitude: -75.7 },
]

/** Owns the text the way every caller does: a pick puts the result's address into the field. */
function Owner({ onPick }: { onPick: (result: GeocodeResult) => void }) {
  const [text, setText] = useState('')
  return (
    <div data-testid="owner">
      <AddressSearchField
        value={text}
        onChange={setText}
        onPick={(result) => {
          setText(result.address)
          onPick(result)
        }}
      />
      <button type="button">Elsewhere</button>
    </div>
  )
}

function setup(routes: RouteTable = { 'GET /api/geocode/search': { body: results } }) {
  const fetchMock = stubService(routes)
  const onPick = vi.fn()
  render(<Owner onPick={onPick} />)
  const field = screen.getByRole('combobox') as HTMLInputElement
  const lookups = () =>
    fetchMock.mock.calls
      .map(([url]) => new URL(url))
      .filter((url) => url.pathname === '/api/geocode/search')
      .map((url) => `${url.searchParams.get('q')}|${url.searchParams.get('limit')}`)
  return { field, onPick, lookups }
}

// Testing Library's async helpers wait on real timers, so these tests drive the
// field with synchronous events and move the fake clock themselves.
const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms))
const typeInto = (field: HTMLInputElement, text: string) => fireEvent.change(field, { target: { value: text } })
const press = (field: HTMLElement, key: string) => fireEvent.keyDown(field, { key })
const highlighted = () => screen.getAllByRole('option').find((option) => option.getAttribute('aria-selected') === 'true')?.textContent

describe('AddressSearchField', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('looks up only from three characters, 300 ms after the last keystroke', async () => {
    const { field, lookups } = setup()
    typeInto(field, 'a')
    typeInto(field, 'ab')
    await wait(1000)
    expect(lookups()).toEqual([])

    typeInto(field, 'abc')
    await wait(299)
    expect(lookups()).toEqual([])
    await wait(1)
    expect(lookups()).toEqual(['abc|5'])

    typeInto(field, 'abcd')
    await wait(100)
    typeInto(field, 'abcde')
    await wait(300)
    expect(lookups()).toEqual(['abc|5', 'abcde|5'])
  })

  it('shows the entries in a list on document.body with the first one highlighted', async () => {
    const { field } = setup()
    typeInto(field, 'Downing')
    await wait(300)
    const list = screen.getByRole('listbox')
    expect(list.parentElement).toBe(document.body)
    expect(screen.getByTestId('owner').contains(list)).toBe(false)
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      '10 Downing StreetLondon, England',
      'Downing College',
      'DowningtownPennsylvania',
    ])
    expect(highlighted()).toBe('10 Downing StreetLondon, England')
    expect(field.getAttribute('aria-expanded')).toBe('true')
  })

  it('Up and Down wrap around; Enter picks the highlighted entry without a new lookup', async () => {
    const { field, onPick, lookups } = setup()
    typeInto(field, 'Downing')
    await wait(300)
    press(field, 'ArrowUp')
    expect(highlighted()).toBe('DowningtownPennsylvania')
    press(field, 'ArrowDown')
    press(field, 'ArrowDown')
    expect(highlighted()).toBe('Downing College')
    press(field, 'Enter')
    expect(onPick).toHaveBeenCalledWith(results[1])
    expect(screen.queryByRole('listbox')).toBeNull()
    expect(field.value).toBe('Regent St, Cambridge')
    await wait(1000)
    expect(lookups()).toEqual(['Downing|5'])
  })

  it('hovering highlights and a click picks', async () => {
    const { field, onPick, lookups } = setup()
    typeInto(field, 'Downing')
    await wait(300)
    const third = screen.getAllByRole('option')[2]!
    fireEvent.mouseEnter(third)
    expect(highlighted()).toBe('DowningtownPennsylvania')
    fireEvent.mouseDown(third)
    fireEvent.click(third)
    expect(onPick).toHaveBeenCalledWith(results[2])
    expect(screen.queryByRole('listbox')).toBeNull()
    await wait(1000)
    expect(lookups()).toHaveLength(1)
  })

  it('Escape and a press outside close the list; focusing the field reopens it', async () => {
    const { field } = setup()
    typeInto(field, 'Downing')
    await wait(300)
    press(field, 'Escape')
    expect(screen.queryByRole('listbox')).toBeNull()

    fireEvent.focus(field)
    expect(screen.getByRole('listbox')).toBeTruthy()
    fireEvent.mouseDown(field)
    fireEvent.mouseDown(screen.getAllByRole('option')[1]!)
    expect(screen.getByRole('listbox')).toBeTruthy()

    fireEvent.mouseDown(screen.getByRole('button', { name: 'Elsewhere' }))
    expect(screen.queryByRole('listbox')).toBeNull()
  })

  it.each([
    [{ status: 503, body: { error: 'Geocoder not configured' } }, 'Geocoder not configured — you can enter coordinates manually.'],
    [{ status: 502, body: { error: '' } }, 'Address lookup unavailable — you can enter coordinates manually.'],
  ])('a failed lookup shows the manual-coordinates line (%o)', async (route, line) => {
    const { field } = setup({ 'GET /api/geocode/search': route })
    typeInto(field, 'Downing')
    await wait(300)
    expect(screen.getByText(line)).toBeTruthy()
    expect(screen.queryByRole('listbox')).toBeNull()
  })

  it('a lookup that cannot reach the service shows the fallback line', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Failed to fetch'))))
    const onPick = vi.fn()
    render(<Owner onPick={onPick} />)
    typeInto(screen.getByRole('combobox') as HTMLInputElement, 'Downing')
    await wait(300)
    expect(screen.getByText('Address lookup unavailable — you can enter coordinates manually.')).toBeTruthy()
  })
})
