import { useEffect, useState } from 'react'
import { BusyButton } from '../shared/BusyButton'
import { Modal } from '../shared/Modal'
import { getAvailability, setAvailability, type Staff } from './api'
import { DAY_NAMES, defaultWeek, weekFromWindows, windowsFromWeek, type DayRow } from './availability'
import './staff.css'

/**
 * The weekly availability of one staff member. Shows the default week at
 * once; the stored windows replace it when they arrive (unless there are none
 * or the read fails).
 */
export function AvailabilityDialog({ staff, onClose }: { staff: Staff; onClose(): void }) {
  const [week, setWeek] = useState<DayRow[]>(defaultWeek)
  const [saving, setSaving] = useState(false)

  useEffect(() => {
    let live = true
    getAvailability(staff.id)
      .then((windows) => {
        if (live) setWeek(weekFromWindows(windows))
      })
      .catch((e: unknown) => console.error('Availability could not be loaded', e))
    return () => {
      live = false
    }
  }, [staff.id])

  const update = (day: number, change: Partial<DayRow>) =>
    setWeek((prev) => prev.map((row, i) => (i === day ? { ...row, ...change } : row)))

  const save = async () => {
    setSaving(true)
    try {
      await setAvailability(staff.id, windowsFromWeek(week))
      onClose()
    } catch (e) {
      // Shown nowhere: the dialog simply stays open with the user's choices.
      console.error('Availability could not be saved', e)
      setSaving(false)
    }
  }

  return (
    <Modal
      title="Availability"
      subtitle={staff.full_name}
      onClose={onClose}
      footer={
        <>
          <button type="button" className="button" onClick={onClose}>
            Cancel
          </button>
          <BusyButton
            type="button"
            className="button primary"
            busy={saving}
            label="Save availability"
            busyLabel="Saving…"
            onClick={save}
          />
        </>
      }
    >
      <div className="availability-rows">
        {DAY_NAMES.map((name, day) => {
          const row = week[day] as DayRow
          return (
            <div key={name} className="availability-row">
              <label className="staff-checkbox availability-day">
                <input type="checkbox" checked={row.enabled} onChange={(e) => update(day, { enabled: e.target.checked })} />
                {name}
              </label>
              {row.enabled ? (
                <div className="availability-times">
                  <input
                    className="input"
                    type="time"
                    aria-label={`${name} start`}
                    value={row.start}
                    onChange={(e) => update(day, { start: e.target.value })}
                  />
                  <span aria-hidden>–</span>
                  <input
                    className="input"
                    type="time"
                    aria-label={`${name} end`}
                    value={row.end}
                    onChange={(e) => update(day, { end: e.target.value })}
                  />
                </div>
              ) : (
                <span className="text-muted small">Unavailable</span>
              )}
            </div>
          )
        })}
      </div>
    </Modal>
  )
}
