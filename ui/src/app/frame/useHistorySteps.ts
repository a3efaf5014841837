import { useEffect, useState } from 'react'
import { useLocation, useNavigate, useNavigationType } from 'react-router'

// The router keeps its position in the web view's history as `idx` in
// history.state. A later entry exists only after going back and before
// opening a new page, which discards the later entries.

function historyIndex(): number {
  const state: unknown = window.history.state
  if (typeof state === 'object' && state !== null && 'idx' in state) {
    const idx = (state as { idx: unknown }).idx
    if (typeof idx === 'number') return idx
  }
  return 0
}

export function useHistorySteps() {
  const location = useLocation()
  const navigationType = useNavigationType()
  const navigate = useNavigate()
  const index = historyIndex()
  const [lastIndex, setLastIndex] = useState(index)

  useEffect(() => {
    setLastIndex((last) => (navigationType === 'PUSH' ? index : Math.max(last, index)))
  }, [location.key, navigationType, index])

  return {
    canGoBack: index > 0,
    canGoForward: lastIndex > index,
    back: () => navigate(-1),
    forward: () => navigate(1),
  }
}
