import { useEffect } from 'react'
import { Outlet } from 'react-router'
import { useFeatureFlags } from '../../frame/featureFlags'
import { loadOrgTimeZones } from '../../frame/timeZones/zoneCache'
import { UpdateBanner } from '../../updates/UpdateBanner'
import { prefetchMainPages } from '../pageLoaders'
import { Sidebar } from './Sidebar'
import { TitleBar } from './TitleBar'

/** The signed-in frame; built anew after each sign-in, which reloads flags and zones. */
export function AppFrame() {
  const fetchFlags = useFeatureFlags((s) => s.fetch)
  useEffect(() => {
    void fetchFlags()
    loadOrgTimeZones().catch((error: unknown) => console.error('Time zones could not be loaded', error))
  }, [fetchFlags])
  useEffect(() => prefetchMainPages(), [])

  return (
    <div className="app-frame">
      <UpdateBanner />
      <TitleBar />
      <div className="app-body">
        <Sidebar />
        <main className="page-area">
          <Outlet />
        </main>
      </div>
    </div>
  )
}
