import { act, renderHook } from '@testing-library/react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useCountdown } from './useCountdown'

describe('useCountdown', () => {
  beforeEach(() => {
    vi.useFakeTimers()
    vi.setSystemTime(new Date('2026-03-01T12:00:00Z'))
  })
  afterEach(() => vi.useRealTimers())

  it('starts at zero and stays there', () => {
    const { result } = renderHook(() => useCountdown())
    act(() => vi.advanceTimersByTime(5000))
    expect(result.current[0]).toBe(0)
  })

  it.each([
    [0, 60],
    [1000, 59],
    [59_000, 1],
    [60_000, 0],
    [90_000, 0],
  ])('after %d ms from 60 shows %d', (elapsed, left) => {
    const { result } = renderHook(() => useCountdown())
    act(() => result.current[1](60))
    act(() => vi.advanceTimersByTime(elapsed))
    expect(result.current[0]).toBe(left)
  })

  it('restarting mid-way starts again from the new value', () => {
    const { result } = renderHook(() => useCountdown())
    act(() => result.current[1](60))
    act(() => vi.advanceTimersByTime(45_000))
    act(() => result.current[1](60))
    act(() => vi.advanceTimersByTime(1000))
    expect(result.current[0]).toBe(59)
  })

  it('stops its timer when the page is left', () => {
    const { result, unmount } = renderHook(() => useCountdown())
    act(() => result.current[1](10))
    unmount()
    expect(vi.getTimerCount()).toBe(0)
  })
})
