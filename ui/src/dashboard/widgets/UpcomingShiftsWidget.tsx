import { useState } from 'react'
import { listUpcomingShifts } from '../api'
import { useWidgetData } from '../useWidgetData'
import { upcomingLines, upcomingWindow } from './upcoming'
import { WidgetLoading, WidgetNoData } from './WidgetState'

/** The next seven days' shifts from the moment the widget opened; the range does not apply. */
export function UpcomingShiftsWidget() {
  const [window] = useState(() => upcomingWindow(new Date()))
  const { data, loading } = useWidgetData(() => listUpcomingShifts(window), 'next-7-days')
  if (loading) return <WidgetLoading />
  const lines = upcomingLines(data ?? [])
  if (lines.length === 0) return <WidgetNoData />
  return (
    <ul className="widget-list" aria-label="Upcoming shifts">
      {lines.map((line) => (
        <li key={line.id} className="widget-list-item">
          <span className={`widget-dot ${line.staffed ? 'blue' : 'amber'}`} aria-hidden />
          <div className="widget-list-text">
            <div className="cell-ellipsis">{line.heading}</div>
            <div className="widget-list-sub">
              <span className="text-muted cell-ellipsis">{line.staff}</span>
              {line.client !== null && <span className="widget-list-right cell-ellipsis">{line.client}</span>}
            </div>
          </div>
        </li>
      ))}
    </ul>
  )
}
