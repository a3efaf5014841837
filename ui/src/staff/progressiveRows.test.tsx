import { renderHook, waitFor } from '@testing-library/react'
import { describe, expect, it } from 'vitest'
import { FIRST_SLICE, useProgressiveLimit } from './progressiveRows'

const list = (n: number) => Array.from({ length: n }, (_, i) => i)

describe('useProgressiveLimit', () => {
  it('renders a short list in one pass', () => {
    const { result } = renderHook(() => useProgressiveLimit(list(40)))
    expect(result.current).toBe(40)
  })

  it('starts with the first slice and grows to the whole list', async () => {
    const rows = list(2000)
    const { result } = renderHook(() => useProgressiveLimit(rows))
    expect(result.current).toBe(FIRST_SLICE)
    await waitFor(() => expect(result.current).toBe(2000))
  })

  it('starts again from the first slice when the list changes', async () => {
    const first = list(1000)
    const { result, rerender } = renderHook(({ rows }) => useProgressiveLimit(rows), { initialProps: { rows: first } })
    await waitFor(() => expect(result.current).toBe(1000))
    rerender({ rows: list(1500) })
    expect(result.current).toBe(FIRST_SLICE)
    await waitFor(() => expect(result.current).toBe(1500))
    rerender({ rows: [] })
    expect(result.current).toBe(0)
  })
})
