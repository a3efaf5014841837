import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ServiceError } from '../frame/ServiceError'
import { AddressLookup } from './addressLookup'
import type { LookupState } from './addressLookup'
import type { GeocodeResult } from './api'

const result = (label: string): GeocodeResult => ({ label, address: `${label} address`, latitude: 1, longitude: 2 })

interface Deferred {
  text: string
  resolve: (results: GeocodeResult[]) => void
  reject: (error: unknown) => void
}

/** A lookup whose searches stay open until the test answers them. */
function setup() {
  const searches: Deferred[] = []
  const search = vi.fn(
    (text: string) =>
      new Promise<GeocodeResult[]>((resolve, reject) => searches.push({ text, resolve, reject })),
  )
  let state: LookupState | undefined
  const lookup = new AddressLookup(search, (next) => (state = next))
  return { lookup, search, searches, state: () => state! }
}

describe('address lookup scheduling', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('sends nothing for fewer than three characters', () => {
    const { lookup, search, state } = setup()
    lookup.textChanged('ab')
    lookup.textChanged('  ab  ')
    vi.advanceTimersByTime(1000)
    expect(search).not.toHaveBeenCalled()
    expect(state()).toMatchObject({ open: false, loading: false, suggestions: [] })
  })

  it('sends the trimmed text 300 ms after the last change, with the spinner on meanwhile', () => {
    const { lookup, search, state } = setup()
    lookup.textChanged(' abc ')
    expect(state().loading).toBe(true)
    vi.advanceTimersByTime(299)
    expect(search).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(search.mock.calls).toEqual([['abc']])
  })

  it('quick typing sends only the last text', () => {
    const { lookup, search } = setup()
    for (const text of ['abc', 'abcd']) {
      lookup.textChanged(text)
      vi.advanceTimersByTime(200)
    }
    vi.advanceTimersByTime(300)
    expect(search.mock.calls).toEqual([['abcd']])
  })

  it('opens with the first suggestion highlighted and clears an earlier error', async () => {
    const { lookup, searches, state } = setup()
    lookup.textChanged('abc')
    vi.advanceTimersByTime(300)
    searches[0]!.reject(new ServiceError('Geocoder down'))
    await vi.waitFor(() => expect(state().error).toBe('Geocoder down — you can enter coordinates manually.'))
    lookup.textChanged('abcd')
    vi.advanceTimersByTime(300)
    searches[1]!.resolve([result('One'), result('Two')])
    await vi.waitFor(() => expect(state().open).toBe(true))
    expect(state()).toMatchObject({ highlighted: 0, error: null, loading: false })
    expect(state().suggestions.map((s) => s.label)).toEqual(['One', 'Two'])
  })

  it('an empty answer leaves the list closed', async () => {
    const { lookup, searches, state } = setup()
    lookup.textChanged('zzzz')
    vi.advanceTimersByTime(300)
    searches[0]!.resolve([])
    await vi.waitFor(() => expect(state().loading).toBe(false))
    expect(state().open).toBe(false)
  })

  it('drops an answer or error that arrives after the text changed', async () => {
    const { lookup, searches, state } = setup()
    lookup.textChanged('abc')
    vi.advanceTimersByTime(300)
    lookup.textChanged('abcd')
    searches[0]!.resolve([result('Stale')])
    await Promise.resolve()
    await Promise.resolve()
    expect(state()).toMatchObject({ open: false, suggestions: [], loading: true })

    vi.advanceTimersByTime(300)
    lookup.textChanged('abcde')
    searches[1]!.reject(new ServiceError('Stale failure'))
    await Promise.resolve()
    await Promise.resolve()
    expect(state().error).toBeNull()

    vi.advanceTimersByTime(300)
    searches[2]!.resolve([result('Fresh')])
    await vi.waitFor(() => expect(state().suggestions.map((s) => s.label)).toEqual(['Fresh']))
  })

  it('a pick closes the list and cancels both the pending and the in-flight lookup', async () => {
    const { lookup, search, searches, state } = setup()
    lookup.textChanged('abc')
    vi.advanceTimersByTime(300)
    searches[0]!.resolve([result('One')])
    await vi.waitFor(() => expect(state().open).toBe(true))

    lookup.textChanged('abcd')
    vi.advanceTimersByTime(300)
    lookup.picked()
    searches[1]!.resolve([result('Late')])
    vi.advanceTimersByTime(1000)
    await Promise.resolve()
    expect(state()).toMatchObject({ open: false, suggestions: [], loading: false })
    expect(search).toHaveBeenCalledTimes(2)
  })

  it('Up and Down wrap around at both ends; focus reopens only with suggestions', async () => {
    const { lookup, searches, state } = setup()
    lookup.reopen()
    expect(state()).toBeUndefined()
    lookup.textChanged('abc')
    vi.advanceTimersByTime(300)
    searches[0]!.resolve([result('A'), result('B'), result('C')])
    await vi.waitFor(() => expect(state().open).toBe(true))
    const moves: number[] = []
    for (const step of [-1, -1, 1, 1, 1] as const) {
      lookup.move(step)
      moves.push(state().highlighted)
    }
    expect(moves).toEqual([2, 1, 2, 0, 1])
    lookup.close()
    expect(state().open).toBe(false)
    lookup.reopen()
    expect(state().open).toBe(true)
  })
})
