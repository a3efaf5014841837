import { useState } from 'react'
import { clockActions, isFenced, type ClockAction } from './clockActions'
import { currentPosition, PositionError } from './devicePosition'
import { deviceId } from './deviceId'
import { ErrorLine } from './ErrorLine'
import { useFrame } from './frameContext'
import { needsPosition, outsideFenceMessage } from './geofence'
import { clock, type ClockBody } from './staffApi'
import { failureMessage } from './staffRequest'
import type { MyShift } from './types'

interface ClockControlsProps {
  shift: MyShift
  now: Date
  onClocked(): void
}

/**
 * The clock buttons of one shift. The position is asked only for clocking in
 * or out on a fenced shift; the phone refuses first when it is clearly
 * outside, and otherwise shows the service's refusal in its own words.
 */
export function ClockControls({ shift, now, onClocked }: ClockControlsProps) {
  const { membership, settings } = useFrame()
  const [busy, setBusy] = useState<string | null>(null)
  const [error, setError] = useState<string | null>(null)

  if (settings?.mobile_clock_enabled === false) return null
  const breaksEnabled = settings?.breaks_enabled ?? shift.break_minutes !== null
  const actions = clockActions(shift, now, breaksEnabled, settings?.early_clock_in_minutes ?? null)
  if (actions.length === 0) return null

  async function run(action: ClockAction) {
    setError(null)
    const body: ClockBody = { type: action.type, shift_id: shift.id, device_id: deviceId() }
    try {
      if (isFenced(action.type) && shift.location !== null && needsPosition(shift.location, settings)) {
        setBusy('Finding your location…')
        const here = await currentPosition()
        const refusal = outsideFenceMessage(
          here,
          shift.location,
          settings?.geofence_enabled ? settings.geofence_radius_meters : null,
          action.type === 'clock_in' ? 'clock in' : 'clock out',
        )
        if (refusal !== null) {
          setError(refusal)
          return
        }
        body.latitude = here.latitude
        body.longitude = here.longitude
      }
      setBusy(action.busyLabel)
      await clock(membership.org_id, body)
      onClocked()
    } catch (e) {
      setError(e instanceof PositionError ? e.message : failureMessage(e))
    } finally {
      setBusy(null)
    }
  }

  return (
    <div className="sa-clock">
      <div className="sa-actions">
        {actions.map((action) => (
          <button
            key={action.type}
            type="button"
            className={`sa-button ${action.type === 'clock_in' ? 'primary' : action.type === 'clock_out' ? 'danger' : ''}`}
            disabled={busy !== null}
            onClick={() => void run(action)}
          >
            {action.label}
          </button>
        ))}
      </div>
      {busy !== null && (
        <p className="sa-muted" role="status">
          {busy}
        </p>
      )}
      <ErrorLine message={error} />
    </div>
  )
}
