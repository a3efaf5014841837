import { act, cleanup, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../frame/session/sessionStore'
import { stubService, type Route } from '../testService'
import { appendWidget, defaultLayout, removeWidget } from './layout'
import { SAVE_DELAY_MS, useDashboardLayout } from './useDashboardLayout'

const STORED = [
  { i: 'a', type: 'sch_total', x: 0, y: 0, w: 3, h: 3 },
  { i: 'old', type: 'retired_widget', x: 3, y: 0, w: 3, h: 3 },
]

function serve(reply: Route) {
  const fetchMock = stubService({ 'GET /api/dashboard': reply, 'PUT /api/dashboard': { body: {} } })
  const saves = () =>
    fetchMock.mock.calls.filter(([, init]) => init?.method === 'PUT').map(([, init]) => JSON.parse(String(init?.body)) as unknown)
  return { saves }
}

beforeEach(() => {
  vi.useFakeTimers()
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'owner', orgId: 'org1', permissions: null })
})
afterEach(() => {
  // Unmounted while the stub still answers: a save still waiting is sent on unmount.
  cleanup()
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

/** Lets the stubbed service's answers arrive without moving the clock. */
async function settle(done: () => boolean) {
  for (let n = 0; n < 50 && !done(); n++) await act(async () => {})
}

async function loaded(isManager: boolean) {
  const hook = renderHook(() => useDashboardLayout(isManager))
  await settle(() => hook.result.current.layout !== null)
  expect(hook.result.current.layout).not.toBeNull()
  return hook
}

describe('useDashboardLayout', () => {
  it('stores a new user\u2019s default layout 800 ms after loading, and not before', async () => {
    const { saves } = serve({ body: { layout: null } })
    const { result } = await loaded(false)
    expect(result.current.layout).toEqual(defaultLayout(false))
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS - 1))
    expect(saves()).toEqual([])
    await act(() => vi.advanceTimersByTimeAsync(1))
    expect(saves()).toEqual([defaultLayout(false)])
  })

  it('drops unknown types on load, so the next save no longer holds them', async () => {
    const { saves } = serve({ body: { layout: STORED } })
    const { result } = await loaded(true)
    expect(result.current.layout).toEqual([STORED[0]])
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    expect(saves()).toEqual([[STORED[0]]])
  })

  it('each change restarts the timer; one save carries the whole last layout', async () => {
    const { saves } = serve({ body: { layout: STORED } })
    const { result } = await loaded(true)
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    expect(saves()).toHaveLength(1)

    act(() => result.current.change((layout) => appendWidget(layout, 'sch_whos_in', 1)))
    await act(() => vi.advanceTimersByTimeAsync(500))
    act(() => result.current.change((layout) => appendWidget(layout, 'sch_upcoming', 2)))
    await act(() => vi.advanceTimersByTimeAsync(500))
    act(() => result.current.change((layout) => removeWidget(layout, 'a')))
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS - 1))
    expect(saves()).toHaveLength(1)
    await act(() => vi.advanceTimersByTimeAsync(1))
    expect(saves()).toHaveLength(2)
    expect((saves()[1] as { i: string }[]).map((entry) => entry.i)).toEqual(['sch_whos_in-1', 'sch_upcoming-2'])
  })

  it('a change that changes nothing saves nothing', async () => {
    const { saves } = serve({ body: { layout: STORED } })
    const { result } = await loaded(true)
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    act(() => result.current.change((layout) => layout))
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS * 2))
    expect(saves()).toHaveLength(1)
  })

  it('after a failed load the board is empty and nothing is saved until the user changes it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const { saves } = serve({ status: 500, body: { error: 'down' } })
    const { result } = await loaded(true)
    expect(result.current.layout).toEqual([])
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS * 5))
    expect(saves()).toEqual([])

    act(() => result.current.change((layout) => appendWidget(layout, 'fin_revenue', 9)))
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    expect(saves()).toEqual([[{ i: 'fin_revenue-9', type: 'fin_revenue', x: 0, y: 0, w: 3, h: 3 }]])
  })

  it('a failed save is logged, and the next change sends the whole layout again', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    let puts = 0
    const fetchMock = stubService({
      'GET /api/dashboard': { body: { layout: STORED } },
      'PUT /api/dashboard': () => (++puts === 1 ? { status: 500, body: { error: 'x' } } : { body: {} }),
    })
    const { result } = await loaded(true)
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    await settle(() => errors.mock.calls.length > 0)
    expect(errors).toHaveBeenCalledWith('Dashboard layout could not be saved', expect.anything())
    act(() => result.current.change((layout) => appendWidget(layout, 'sch_unfilled', 3)))
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    const bodies = fetchMock.mock.calls.filter(([, init]) => init?.method === 'PUT').map(([, init]) => JSON.parse(String(init?.body)))
    expect(bodies.at(-1).map((entry: { i: string }) => entry.i)).toEqual(['a', 'sch_unfilled-3'])
  })

  it('a change still waiting when the page closes is saved then', async () => {
    const { saves } = serve({ body: { layout: STORED } })
    const { result, unmount } = await loaded(true)
    await act(() => vi.advanceTimersByTimeAsync(SAVE_DELAY_MS))
    act(() => result.current.change((layout) => removeWidget(layout, 'a')))
    unmount()
    expect(saves()).toEqual([[STORED[0]], []])
  })
})
