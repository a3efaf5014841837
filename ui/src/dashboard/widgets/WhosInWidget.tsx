import { listPresence } from '../api'
import { useWidgetData } from '../useWidgetData'
import { WidgetLoading, WidgetNoData } from './WidgetState'

/** Who is clocked in now; the range does not apply. */
export function WhosInWidget() {
  const { data, loading } = useWidgetData(listPresence, 'now')
  if (loading) return <WidgetLoading />
  const people = (data ?? []).filter((entry) => entry.is_clocked_in)
  return (
    <div className="widget-list-body">
      <div className="widget-list-caption">
        <span className="widget-list-count">{people.length}</span>
        <span className="text-muted">Clocked in now</span>
      </div>
      {people.length === 0 ? (
        <WidgetNoData />
      ) : (
        <ul className="widget-list" aria-label="Clocked in now">
          {people.map((person) => (
            <li key={person.staff_id} className="widget-list-item">
              <span className="widget-dot green" aria-hidden />
              <div className="widget-list-text">
                <div className="cell-ellipsis">{person.full_name}</div>
                {(person.client_name ?? person.location_name) !== null && (
                  <div className="widget-list-sub text-muted cell-ellipsis">{person.client_name ?? person.location_name}</div>
                )}
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  )
}
