import { useEffect, useId, useRef, useState } from 'react'
import { setOrgTimeZone } from '../frame/timeZones'
import { setDefaultTimeZone } from './api'
import { TimeZoneSelect } from './TimeZoneSelect'

export const SAVED_VISIBLE_MS = 2000

/**
 * The organisation's default zone. The choice shows at once; the cached zone
 * changes only after the service accepted it. A failure is only logged.
 */
export function DefaultZonePanel({ zone, onZoneChosen }: { zone: string; onZoneChosen: (zone: string) => void }) {
  const selectId = useId()
  const [saved, setSaved] = useState(false)
  const savedTimer = useRef<ReturnType<typeof setTimeout> | null>(null)
  useEffect(
    () => () => {
      if (savedTimer.current !== null) clearTimeout(savedTimer.current)
    },
    [],
  )

  const choose = async (next: string | null) => {
    if (next === null) return
    onZoneChosen(next)
    try {
      await setDefaultTimeZone(next)
    } catch (error) {
      console.error('Saving the default time zone failed', error)
      return
    }
    setOrgTimeZone(next)
    setSaved(true)
    if (savedTimer.current !== null) clearTimeout(savedTimer.current)
    savedTimer.current = setTimeout(() => {
      savedTimer.current = null
      setSaved(false)
    }, SAVED_VISIBLE_MS)
  }

  return (
    <div className="default-zone-panel">
      <div className="field-label-row">
        <label htmlFor={selectId}>Organization default timezone</label>
        {saved && <span className="saved-note">Saved</span>}
      </div>
      <p className="text-muted small">
        Recurring shifts use their location's timezone to stay at the right wall-clock time across DST; locations
        without one fall back to this.
      </p>
      <TimeZoneSelect id={selectId} value={zone} onChange={choose} />
    </div>
  )
}
