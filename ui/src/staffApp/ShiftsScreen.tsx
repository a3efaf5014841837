import { useMemo } from 'react'
import { deviceZone } from '../frame/timeZones/zoneNames'
import { dateInZone } from './dates'
import { useFrame } from './frameContext'
import { ListState } from './ListState'
import { ShiftCard } from './ShiftCard'
import { groupByDay, twoWeekWindow } from './shiftDays'
import { fetchMyShifts } from './staffApi'
import { useLoad } from './useLoad'
import { useNow } from './useNow'

/** The caller's shifts this week and next, by day, with the clock buttons. */
export function ShiftsScreen() {
  const { membership } = useFrame()
  const now = useNow()
  const zone = deviceZone()
  const today = dateInZone(now, zone)
  const range = useMemo(() => twoWeekWindow(today, zone), [today, zone])
  const shifts = useLoad(`shifts:${membership.org_id}:${range.from}`, () =>
    fetchMyShifts(membership.org_id, range.from, range.to),
  )
  const days = useMemo(() => groupByDay(shifts.data ?? [], now), [shifts.data, now])

  return (
    <section>
      <h1 className="sa-title">My shifts</h1>
      <p className="sa-muted">This week and next</p>
      <ListState
        loading={shifts.loading}
        error={shifts.error}
        count={shifts.data === null ? null : shifts.data.length}
        empty="No shifts for you this week or next."
      >
        {days.map((day) => (
          <section key={day.date} className="sa-day" aria-label={day.label}>
            <h2 className={day.label === 'Today' ? 'sa-day-title today' : 'sa-day-title'}>{day.label}</h2>
            <ul className="sa-list">
              {day.items.map((shift) => (
                <ShiftCard key={shift.id} shift={shift} now={now} onClocked={shifts.reload} />
              ))}
            </ul>
          </section>
        ))}
      </ListState>
    </section>
  )
}
