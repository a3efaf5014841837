import { useState } from 'react'
import { shiftWhen } from './dates'
import { ExplanationForm } from './ExplanationForm'
import { Pill } from './Pill'
import { missedReasonLabel, resolutionText } from './requestTexts'
import { ShiftPlace } from './ShiftPlace'
import type { MissedShift } from './types'

interface MissedShiftCardProps {
  flag: MissedShift
  onExplain(reasonCode: string, reason: string): Promise<void>
}

export function MissedShiftCard({ flag, onExplain }: MissedShiftCardProps) {
  const [explaining, setExplaining] = useState(false)
  const answered = flag.staff_responded_at !== null
  return (
    <li className="sa-card">
      <div className="sa-card-top">
        <strong className="sa-time">{shiftWhen(flag.start_at, flag.end_at, flag.timezone)}</strong>
        <Pill status={resolutionText(flag.resolution)} />
      </div>
      <ShiftPlace locationName={flag.location_name} clientName={flag.client_name} serviceName={flag.service_type_name} />
      {answered && (
        <div className="sa-quote">
          <span className="sa-muted">Your explanation</span>
          <p>{flag.staff_reason_code === null ? '—' : missedReasonLabel(flag.staff_reason_code)}</p>
          {flag.staff_reason ? <p className="sa-note">“{flag.staff_reason}”</p> : null}
        </div>
      )}
      {flag.resolution !== 'pending' && flag.resolution_note ? (
        <p className="sa-muted">Manager's note: {flag.resolution_note}</p>
      ) : null}
      {!answered && flag.resolution === 'pending' && !explaining && (
        <button type="button" className="sa-button primary" onClick={() => setExplaining(true)}>
          Explain
        </button>
      )}
      {!answered && explaining && <ExplanationForm onSend={onExplain} />}
    </li>
  )
}
