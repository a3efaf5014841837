import { Briefcase, CalendarDays, CircleCheck, Clock, MapPin, Repeat, User } from 'lucide-react'
import type { ShiftDraft } from './parseTypes'
import { draftTimeText, draftWhenText, isDraftReady, NOT_READY_TEXT, recurringAssignmentHint } from './draftRules'

interface DraftCardProps {
  draft: ShiftDraft
  /** Resolved through the dialog's loaded lists; null hides the item. */
  locationName: string | null
  serviceTypeName: string | null
  /** Created by an earlier press of Create; it will not be created again. */
  created: boolean
}

/** One parsed shift or series as the planner reviews it before creating. */
export function DraftCard({ draft, locationName, serviceTypeName, created }: DraftCardProps) {
  const ready = isDraftReady(draft)
  const hint = recurringAssignmentHint(draft)
  const repeats = draft.rrule !== null && draft.rrule !== ''
  const classes = ['ai-draft-card', ready ? '' : 'not-ready', created ? 'created' : ''].filter(Boolean).join(' ')
  return (
    <li className={classes}>
      <div className="ai-draft-line">
        <span className="inline-icon-line">
          {repeats ? <Repeat size={14} aria-hidden /> : <CalendarDays size={14} aria-hidden />}
          {draftWhenText(draft)}
        </span>
        <span className="inline-icon-line">
          <Clock size={14} aria-hidden />
          {draftTimeText(draft)}
        </span>
        {locationName !== null && (
          <span className="inline-icon-line">
            <MapPin size={14} aria-hidden />
            {locationName}
          </span>
        )}
        {serviceTypeName !== null && (
          <span className="inline-icon-line">
            <Briefcase size={14} aria-hidden />
            {serviceTypeName}
          </span>
        )}
        {draft.staffName !== null && draft.staffName !== '' && (
          <span className="inline-icon-line">
            <User size={14} aria-hidden />
            {draft.staffName}
          </span>
        )}
      </div>
      {draft.notes !== null && draft.notes !== '' && <div className="ai-draft-notes">{draft.notes}</div>}
      {!ready && <div className="ai-draft-warning">{NOT_READY_TEXT}</div>}
      {hint !== null && <div className="ai-draft-hint">{hint}</div>}
      {created && (
        <div className="ai-draft-created inline-icon-line">
          <CircleCheck size={14} aria-hidden />
          Created
        </div>
      )}
    </li>
  )
}
