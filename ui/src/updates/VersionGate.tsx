import { useState, type ReactNode, type MouseEvent } from 'react'
import { CircleAlert, Download, LoaderCircle, TriangleAlert } from 'lucide-react'
import { checkForUpdate, dragWindow, getAppVersion, installUpdate, relaunchApp } from '../shared/native'
import { checkAppVersion } from './checkAppVersion'
import { UPDATE_CHECK_INTERVAL_MS, usePeriodicCheck } from './usePeriodicCheck'
import { versionGateText } from './versionGateText'

type GateStatus = 'idle' | 'downloading' | 'error'

/**
 * Replaces the whole UI with "Update required" while the service says this
 * version is too old. Every failed check is ignored and keeps the last
 * decision, so an unreachable service (or a browser, where the version query
 * fails) never locks anyone out.
 */
export function VersionGate({ children }: { children: ReactNode }) {
  const [required, setRequired] = useState(false)
  const [currentVersion, setCurrentVersion] = useState('')
  const [minVersion, setMinVersion] = useState<string | null>(null)
  const [status, setStatus] = useState<GateStatus>('idle')

  usePeriodicCheck(() => {
    void (async () => {
      try {
        const version = await getAppVersion()
        const reply = await checkAppVersion(version)
        setCurrentVersion(version)
        setMinVersion(reply.min_version ?? null)
        setRequired(reply.update_required === true)
      } catch (error) {
        console.warn('Version check skipped', error)
      }
    })()
  }, UPDATE_CHECK_INTERVAL_MS)

  if (!required) return <>{children}</>

  const update = async () => {
    setStatus('downloading')
    try {
      const handle = await checkForUpdate()
      if (handle === null) throw new Error('no update found')
      await installUpdate(handle)
      await relaunchApp()
    } catch (error) {
      console.error('Update failed', error)
      setStatus('error')
    }
  }

  // The whole screen moves the window, like the title bar's background.
  const onBackgroundPress = (e: MouseEvent) => {
    if (e.button === 0 && e.target === e.currentTarget) dragWindow()
  }

  return (
    <div className="version-gate" onMouseDown={onBackgroundPress}>
      <div className="version-gate-card" role="dialog" aria-labelledby="version-gate-title">
        <CircleAlert className="version-gate-icon" size={40} aria-hidden />
        <h1 id="version-gate-title">Update required</h1>
        <p>{versionGateText(currentVersion, minVersion)}</p>
        {status === 'error' && (
          <p className="text-danger inline-icon-line">
            <TriangleAlert size={16} aria-hidden />
            The update failed to install. Check your connection and try again.
          </p>
        )}
        <button className="button primary full-width" disabled={status === 'downloading'} onClick={update}>
          {status === 'downloading' ? (
            <>
              <LoaderCircle className="spin" size={16} aria-hidden />
              Downloading update…
            </>
          ) : (
            <>
              <Download size={16} aria-hidden />
              {status === 'error' ? 'Retry update' : 'Update & restart'}
            </>
          )}
        </button>
      </div>
    </div>
  )
}
