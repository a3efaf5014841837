import { Check, LogIn, LogOut, Pencil, Trash2, X } from 'lucide-react'
import { useState } from 'react'
import { toZonedWallClock } from '../../frame/timeZones'
import { wallDate } from '../timeGrid/wallTime'
import type { ClockEvent } from './clockApi'
import { adjustedTitle, breakOverruns, eventTypeLabel, timeInZone } from './panelRules'

interface TimesheetSectionProps {
  events: readonly ClockEvent[]
  /** The shift's zone: times are shown and typed in it. */
  zone: string
  breakMinutes: number | null
  canEdit: boolean
  /** `wall` is "yyyy-MM-ddTHH:mm" in the shift's zone. */
  onAdjust: (event: ClockEvent, wall: string) => Promise<void>
  onDelete: (event: ClockEvent) => void
}

/** "yyyy-MM-dd'T'HH:mm" of an instant in the zone, for a date-time input. */
function wallInputValue(instant: string, zone: string): string {
  const wall = toZonedWallClock(instant, zone)
  return `${wallDate(wall)}T${String(wall.hour).padStart(2, '0')}:${String(wall.minute).padStart(2, '0')}`
}

/** The shift's clock events in the order received, with corrections and the break check. */
export function TimesheetSection({ events, zone, breakMinutes, canEdit, onAdjust, onDelete }: TimesheetSectionProps) {
  const [editing, setEditing] = useState<{ id: string; value: string } | null>(null)
  const overruns = breakMinutes === null ? [] : breakOverruns(events, breakMinutes)

  return (
    <section className="shift-panel-section" aria-label="Timesheet">
      <h3 className="shift-panel-section-title">Timesheet</h3>
      {events.length === 0 ? (
        <p className="shift-panel-empty">No clock events yet</p>
      ) : (
        <ul className="shift-panel-list">
          {events.map((event) =>
            editing?.id === event.id ? (
              <li key={event.id} className="clock-line">
                <input
                  type="datetime-local"
                  className="input"
                  aria-label="Event time"
                  value={editing.value}
                  onChange={(e) => setEditing({ id: event.id, value: e.target.value })}
                />
                <button
                  type="button"
                  className="button small"
                  onClick={() => {
                    const value = editing.value
                    setEditing(null)
                    void onAdjust(event, value)
                  }}
                >
                  <Check size={12} aria-hidden /> Save
                </button>
                <button
                  type="button"
                  className="icon-button"
                  aria-label="Close"
                  title="Close"
                  onClick={() => setEditing(null)}
                >
                  <X size={14} aria-hidden />
                </button>
              </li>
            ) : (
              <li key={event.id} className="clock-line">
                {event.event_type === 'clock_in' ? (
                  <LogIn size={14} className="clock-mark in" aria-label="Clock in" />
                ) : (
                  <LogOut size={14} className="clock-mark out" aria-label="Clock out" />
                )}
                <span className="clock-name">{event.staff_name}</span>
                <span className="clock-type">{eventTypeLabel(event.event_type)}</span>
                <span className="clock-time">{timeInZone(event.occurred_at, zone)}</span>
                {event.is_adjusted && (
                  <span className="clock-adjusted" title={adjustedTitle(event, zone)}>
                    ✎
                  </span>
                )}
                {canEdit && (
                  <span className="clock-actions">
                    <button
                      type="button"
                      className="icon-button"
                      aria-label="Edit time"
                      title="Edit time"
                      onClick={() => setEditing({ id: event.id, value: wallInputValue(event.occurred_at, zone) })}
                    >
                      <Pencil size={12} aria-hidden />
                    </button>
                    <button
                      type="button"
                      className="icon-button"
                      aria-label="Delete event"
                      title="Delete event"
                      onClick={() => onDelete(event)}
                    >
                      <Trash2 size={12} aria-hidden />
                    </button>
                  </span>
                )}
              </li>
            ),
          )}
        </ul>
      )}
      {overruns.length > 0 && (
        <div className="break-overrun">
          <strong>Break over allowance ({breakMinutes} min):</strong>
          {overruns.map((overrun) => (
            <div key={overrun.staffName}>
              {overrun.staffName} took {overrun.minutes} min
            </div>
          ))}
        </div>
      )}
    </section>
  )
}
