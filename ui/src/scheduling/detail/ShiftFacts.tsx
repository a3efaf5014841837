import type { ServiceType } from '../../catalog/api'
import { NULL_SERVICE_COLOR } from '../../catalog/api'
import type { Client } from '../../clients/api'
import type { Location } from '../../locations/api'
import { toZonedWallClock } from '../../frame/timeZones'
import { formatTime } from '../timeGrid/wallTime'
import type { Shift, ShiftSegment } from '../types'

interface ShiftFactsProps {
  shift: Shift
  segments: readonly ShiftSegment[]
  clients: readonly Client[]
  serviceTypes: readonly ServiceType[]
  locations: readonly Location[]
  zone: string
}

function Dot({ color }: { color: string }) {
  return <span className="service-dot" style={{ background: color }} aria-hidden />
}

/** The read-only sections above the staffing: who for, what, where, skills, reason, break and notes. */
export function ShiftFacts({ shift, segments, clients, serviceTypes, locations, zone }: ShiftFactsProps) {
  const client = clients.find((row) => row.id === shift.client_id)
  const serviceType = serviceTypes.find((row) => row.id === shift.service_type_id)
  const location = locations.find((row) => row.id === shift.location_id)
  const hasPlace = shift.client_id !== null || shift.service_type_id !== null || shift.location_id !== null
  const skills = serviceType?.required_skills ?? []
  return (
    <>
      {hasPlace && (
        <section className="shift-panel-section shift-panel-facts">
          {client && <div className="shift-panel-fact">{client.full_name}</div>}
          {segments.length > 0 ? (
            <ul className="shift-panel-segments">
              {segments.map((segment) => {
                const type = serviceTypes.find((row) => row.id === segment.service_type_id)
                return (
                  <li key={segment.id} className="shift-panel-fact">
                    <Dot color={type?.color ?? NULL_SERVICE_COLOR} />
                    <span>{type?.name ?? 'Service'}</span>
                    <span className="text-muted">
                      {formatTime(toZonedWallClock(segment.start_at, zone))} –{' '}
                      {formatTime(toZonedWallClock(segment.end_at, zone))}
                    </span>
                  </li>
                )
              })}
            </ul>
          ) : (
            serviceType && (
              <div className="shift-panel-fact">
                <Dot color={serviceType.color ?? NULL_SERVICE_COLOR} />
                <span>{serviceType.name}</span>
              </div>
            )
          )}
          {location && <div className="shift-panel-fact">{location.name}</div>}
        </section>
      )}
      {skills.length > 0 && (
        <section className="shift-panel-section">
          <h3 className="shift-panel-section-title">Required skills</h3>
          <div className="recommendation-chips">
            {skills.map((skill) => (
              <span key={skill} className="shift-panel-chip grey">
                {skill}
              </span>
            ))}
          </div>
        </section>
      )}
      {shift.status === 'cancelled' && shift.cancellation_reason && (
        <section className="shift-panel-section">
          <h3 className="shift-panel-section-title">Cancellation reason</h3>
          <p className="shift-panel-text">{shift.cancellation_reason}</p>
        </section>
      )}
      {shift.break_minutes !== null && (
        <section className="shift-panel-section">
          <p className="shift-panel-text">Paid break: {shift.break_minutes} min</p>
        </section>
      )}
      {shift.notes && (
        <section className="shift-panel-section">
          <h3 className="shift-panel-section-title">Notes</h3>
          <p className="shift-panel-text">{shift.notes}</p>
        </section>
      )}
    </>
  )
}
