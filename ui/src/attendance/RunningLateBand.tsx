import { Clock } from 'lucide-react'
import type { LateArrival } from './api'
import { latePlace } from './attendanceRules'

/** Staff not yet clocked in on a started shift; drawn only when there are some. */
export function RunningLateBand({ rows }: { rows: readonly LateArrival[] }) {
  if (rows.length === 0) return null
  return (
    <section className="late-band" aria-label="Running late">
      <div className="late-band-title">
        <Clock size={16} aria-hidden />
        <span>Running late now ({rows.length})</span>
        <span className="text-muted small">— not clocked in yet. Nothing is recorded unless the shift ends this way.</span>
      </div>
      <div className="late-chips">
        {rows.map((row) => {
          const place = latePlace(row)
          return (
            <span key={`${row.shift_id}:${row.staff_id}`} className="late-chip">
              <span>{row.staff_name}</span>
              <span className="late-chip-minutes">{row.minutes_late} min late</span>
              {place !== null && <span className="text-muted">{place}</span>}
            </span>
          )
        })}
      </div>
    </section>
  )
}
