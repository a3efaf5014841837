import { useEffect, useState } from 'react'

// Long lists (thousands of staff) are mounted in slices: the first slice is
// drawn at once, the rest is appended over the next tasks, so the page is
// usable long before the last row exists. Lists shorter than the first slice
// render in one pass.

export const FIRST_SLICE = 120
export const NEXT_SLICE = 250

/**
 * How many of `rows` to render now. Starts again from the first slice whenever
 * `rows` is a new array (a new filter or a reload): rows already mounted under
 * the same keys are reused, and a widening filter does not mount everything at once.
 */
export function useProgressiveLimit(rows: readonly unknown[]): number {
  const [state, setState] = useState({ rows, limit: FIRST_SLICE })
  let limit = state.limit
  if (state.rows !== rows) {
    // Derived state, adjusted while rendering (React re-renders at once, before committing).
    limit = FIRST_SLICE
    setState({ rows, limit })
  }

  useEffect(() => {
    if (limit >= rows.length) return
    const timer = setTimeout(
      () => setState((s) => (s.rows === rows ? { rows, limit: s.limit + NEXT_SLICE } : s)),
      0,
    )
    return () => clearTimeout(timer)
  }, [rows, limit])

  return Math.min(limit, rows.length)
}
