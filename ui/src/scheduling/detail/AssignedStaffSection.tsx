import { TriangleAlert, X } from 'lucide-react'
import type { Shift, ShiftAssignment, StaffRecommendation } from '../types'
import type { ClockEvent } from './clockApi'
import { canMarkNoShow, clockStateOf } from './panelRules'

interface AssignedStaffSectionProps {
  shift: Shift
  assignments: readonly ShiftAssignment[]
  recommendations: readonly StaffRecommendation[]
  events: readonly ClockEvent[]
  canEdit: boolean
  /** Milliseconds since the epoch; decides whether the shift has begun. */
  now: number
  /** The service's text of the last failed assign, unassign or clock call. */
  error: string | null
  onClock: (staffId: string, direction: 'in' | 'out') => void
  onNoShow: (staffId: string, name: string) => void
  onUnassign: (staffId: string, name: string) => void
}

/** Who works the shift, with manual clock calls, no-show marking and unassigning. */
export function AssignedStaffSection(props: AssignedStaffSectionProps) {
  const { shift, assignments, recommendations, events, canEdit, now, error } = props
  const byStaff = new Map(recommendations.map((row) => [row.staff_id, row]))
  return (
    <section className="shift-panel-section" aria-label="Assigned staff">
      <h3 className="shift-panel-section-title">Assigned staff ({assignments.length})</h3>
      {assignments.length === 0 ? (
        <p className="shift-panel-empty">No staff assigned yet</p>
      ) : (
        <ul className="shift-panel-list">
          {assignments.map((assignment) => {
            const candidate = byStaff.get(assignment.staff_id)
            const name = assignment.staff_name || candidate?.full_name || assignment.staff_id
            const clock = clockStateOf(events, assignment.staff_id)
            const missing = candidate?.missing_skills ?? []
            return (
              <li key={assignment.staff_id} className="assigned-line" data-staff={assignment.staff_id}>
                <span className={`shift-panel-initial ${clock === 'in' ? 'green' : 'blue'}`}>
                  {name.charAt(0).toUpperCase()}
                </span>
                <span className="assigned-name">{name}</span>
                {missing.length > 0 && (
                  <span className="assigned-missing" title={`Missing: ${missing.join(', ')}`}>
                    <TriangleAlert size={12} aria-hidden />
                    {missing.length}
                  </span>
                )}
                <span className="assigned-actions">
                  {canEdit && (
                    <button
                      type="button"
                      className="link-button"
                      onClick={() => props.onClock(assignment.staff_id, clock === 'in' ? 'out' : 'in')}
                    >
                      {clock === 'in' ? 'Clock out' : 'Clock in'}
                    </button>
                  )}
                  {canMarkNoShow(canEdit, clock, shift, now) && (
                    <button
                      type="button"
                      className="link-button"
                      onClick={() => props.onNoShow(assignment.staff_id, name)}
                    >
                      Mark as a no-show
                    </button>
                  )}
                  <button
                    type="button"
                    className="icon-button"
                    aria-label={`Unassign ${name}`}
                    title="Unassign"
                    onClick={() => props.onUnassign(assignment.staff_id, name)}
                  >
                    <X size={14} aria-hidden />
                  </button>
                </span>
              </li>
            )
          })}
        </ul>
      )}
      {error !== null && (
        <p className="shift-panel-error" role="alert">
          {error}
        </p>
      )}
    </section>
  )
}
