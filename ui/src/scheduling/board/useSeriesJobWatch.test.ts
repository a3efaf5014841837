import { act, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSession } from '../../frame/session/sessionStore'
import { stubService } from '../../testService'
import { useSeriesJobWatch } from './useSeriesJobWatch'

beforeEach(() => {
  vi.useFakeTimers()
  useSession.setState({ token: 't', userId: 'me', fullName: 'Me', role: 'scheduler', orgId: 'org1', permissions: [] })
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('useSeriesJobWatch', () => {
  it('reads the job from the service, reloads through the latest callback, and stops on unmount', async () => {
    const fetchMock = stubService({ 'GET /api/jobs/j1': { body: { status: 'running' } } })
    const first = vi.fn()
    const latest = vi.fn()
    const { result, rerender, unmount } = renderHook(({ reload }) => useSeriesJobWatch(reload), {
      initialProps: { reload: first },
    })
    act(() => result.current.watch('j1'))
    expect(result.current.state).toEqual({ watching: 1, lastOk: null })
    rerender({ reload: latest })
    await act(() => vi.advanceTimersByTimeAsync(2_000))
    expect(fetchMock).toHaveBeenCalledTimes(1)
    expect(first).not.toHaveBeenCalled()
    expect(latest).toHaveBeenCalledTimes(1)
    unmount()
    await vi.advanceTimersByTimeAsync(10_000)
    expect(fetchMock).toHaveBeenCalledTimes(1)
  })
})
