import { useState } from 'react'
import { Download, LoaderCircle } from 'lucide-react'
import { checkForUpdate, installUpdate, relaunchApp, type UpdateHandle } from '../shared/native'
import { UPDATE_CHECK_INTERVAL_MS, usePeriodicCheck } from './usePeriodicCheck'

type BannerStatus = 'idle' | 'available' | 'downloading' | 'ready' | 'error'

interface BannerState {
  handle: UpdateHandle | null
  status: BannerStatus
}

/**
 * Offers a release found by the updater at the top of the signed-in frame.
 * Failed checks and checks that find nothing are silent, so in a browser
 * (no native bridge) the banner never shows.
 */
export function UpdateBanner() {
  const [{ handle, status }, setBanner] = useState<BannerState>({ handle: null, status: 'idle' })
  const setStatus = (next: BannerStatus) => setBanner((current) => ({ ...current, status: next }))

  usePeriodicCheck(() => {
    checkForUpdate()
      .then((found) => {
        if (found === null) return
        // A later check may replace the offer, but never an install under way.
        setBanner((current) =>
          current.status === 'idle' || current.status === 'available' ? { handle: found, status: 'available' } : current,
        )
      })
      .catch(() => {})
  }, UPDATE_CHECK_INTERVAL_MS)

  if (handle === null || status === 'idle') return null

  // The handle stays after a failure so that Retry installs the same release.
  const install = async () => {
    setStatus('downloading')
    try {
      await installUpdate(handle)
      setStatus('ready')
      await relaunchApp()
    } catch (error) {
      console.error('Update failed', error)
      setStatus('error')
    }
  }

  return (
    <div className="update-banner" role="status">
      <Download size={16} aria-hidden />
      <span>
        {status === 'error'
          ? 'Update failed to install — please try again or reinstall.'
          : `Version ${handle.version} is available.`}
      </span>
      {(status === 'available' || status === 'error') && (
        <button className="link-button" onClick={install}>
          {status === 'error' ? 'Retry' : 'Update & restart'}
        </button>
      )}
      {(status === 'downloading' || status === 'ready') && (
        <span className="inline-icon-line">
          <LoaderCircle className="spin" size={14} aria-hidden />
          {status === 'ready' ? 'Restarting…' : 'Downloading…'}
        </span>
      )}
    </div>
  )
}
