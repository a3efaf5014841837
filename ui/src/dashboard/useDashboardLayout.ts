import { useCallback, useEffect, useRef, useState } from 'react'
import { getDashboard, saveDashboard } from './api'
import { layoutFromReply, type WidgetPlacement } from './layout'

/** Quiet time after the last change before the layout is saved. */
export const SAVE_DELAY_MS = 800

export interface DashboardLayoutState {
  /** Null until the first answer. */
  layout: WidgetPlacement[] | null
  /** Replaces the layout; the change is saved after the quiet time. */
  change(update: (layout: WidgetPlacement[]) => WidgetPlacement[]): void
}

/**
 * Loads the user's layout once and saves the whole of it 800 ms after each
 * change, so the last save wins. A successful load counts as a change: a new
 * user's default layout is stored that way. After a failed load the board is
 * empty and nothing is saved until the user changes it, so an empty board
 * never replaces a stored layout. A change still waiting when the page closes
 * is saved then.
 */
export function useDashboardLayout(isManager: boolean): DashboardLayoutState {
  const [layout, setLayout] = useState<WidgetPlacement[] | null>(null)
  const [dirty, setDirty] = useState(false)
  const latest = useRef<WidgetPlacement[] | null>(null)
  const unsaved = useRef<WidgetPlacement[] | null>(null)

  const show = (next: WidgetPlacement[]) => {
    latest.current = next
    setLayout(next)
  }

  useEffect(() => {
    let current = true
    getDashboard().then(
      (reply) => {
        if (!current) return
        show(layoutFromReply(reply, isManager))
        setDirty(true)
      },
      (error: unknown) => {
        if (!current) return
        console.error('Dashboard layout could not be loaded', error)
        show([])
      },
    )
    return () => {
      current = false
    }
    // Loaded once per visit; a role change arrives with a new sign-in.
  }, [])

  useEffect(() => {
    if (!dirty || layout === null) return
    unsaved.current = layout
    const timer = window.setTimeout(() => {
      unsaved.current = null
      setDirty(false)
      save(layout)
    }, SAVE_DELAY_MS)
    return () => window.clearTimeout(timer)
  }, [dirty, layout])

  useEffect(
    () => () => {
      if (unsaved.current !== null) save(unsaved.current)
    },
    [],
  )

  const change = useCallback((update: (layout: WidgetPlacement[]) => WidgetPlacement[]) => {
    const current = latest.current ?? []
    const next = update(current)
    if (next === current) return
    show(next)
    setDirty(true)
  }, [])

  return { layout, change }
}

function save(layout: readonly WidgetPlacement[]) {
  saveDashboard(layout).catch((error: unknown) => console.error('Dashboard layout could not be saved', error))
}
