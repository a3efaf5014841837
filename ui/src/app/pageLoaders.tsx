import { lazy, type ComponentType } from 'react'

// Code of the pages loaded on first visit. One loader per page, shared by the
// route and the idle prefetch, so both reach the same module request.

/**
 * A page component loaded on first use. Once its module has arrived (by the
 * prefetch or an earlier visit) it renders at once; before that it suspends
 * like `React.lazy`. A lazy component suspends on its first render even when
 * its module is already there, and React holds a revealed boundary back for a
 * few hundred milliseconds: a prefetched page would gain nothing.
 */
export function preloadablePage<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType) {
  let loaded: ComponentType | null = null
  const loadOnce = () =>
    load().then((module) => {
      loaded = pick(module)
      return module
    })
  const Lazy = lazy(() => loadOnce().then((module) => ({ default: pick(module) })))
  function Page() {
    const Loaded = loaded
    return Loaded === null ? <Lazy /> : <Loaded />
  }
  return { Page, preload: () => loadOnce().then(() => undefined) }
}

export const schedulePage = preloadablePage(
  () => import('../scheduling/SchedulePage'),
  (module) => module.SchedulePage,
)

/**
 * Fetches the planner's main screen once the frame is idle, so pressing
 * Schedule waits only for its data. Nothing is rendered; a failure is left
 * to the route's own load, which reports it.
 */
export function prefetchMainPages(): () => void {
  const load = () => void schedulePage.preload().catch(() => {})
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(load, { timeout: 3000 })
    return () => window.cancelIdleCallback(handle)
  }
  // Engines without idle callbacks (WebKit): shortly after the frame is up.
  const timer = window.setTimeout(load, 800)
  return () => window.clearTimeout(timer)
}
