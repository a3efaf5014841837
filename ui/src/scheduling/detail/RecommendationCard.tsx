import { ChevronDown, ChevronUp } from 'lucide-react'
import { useState } from 'react'
import type { StaffRecommendation } from '../types'
import { cardChips, initialTone, scoreFacts } from './recommendations'

interface RecommendationCardProps {
  candidate: StaffRecommendation
  onAssign: (candidate: StaffRecommendation) => void
  disabled?: boolean
}

/** One candidate: a click assigns; the chevron opens the facts behind the score. */
export function RecommendationCard({ candidate, onAssign, disabled = false }: RecommendationCardProps) {
  const [open, setOpen] = useState(false)
  const facts = scoreFacts(candidate)
  return (
    <div className="recommendation-card" data-staff={candidate.staff_id}>
      <button
        type="button"
        className="recommendation-main"
        disabled={disabled}
        title={facts.join('\n')}
        onClick={() => onAssign(candidate)}
      >
        <span className={`shift-panel-initial ${initialTone(candidate)}`} data-testid="recommendation-initial">
          {candidate.full_name.charAt(0).toUpperCase()}
        </span>
        <span className="recommendation-body">
          <span className="recommendation-name">{candidate.full_name}</span>
          <span className="recommendation-chips">
            {cardChips(candidate).map((chip) => (
              <span key={chip.text} className={`shift-panel-chip ${chip.tone}`} title={chip.title}>
                {chip.text}
              </span>
            ))}
          </span>
        </span>
      </button>
      <button
        type="button"
        className="icon-button recommendation-why"
        aria-expanded={open}
        aria-label={open ? 'Hide score details' : 'Show score details'}
        title={open ? 'Hide score details' : 'Why this ranking'}
        onClick={() => setOpen(!open)}
      >
        {open ? <ChevronUp size={14} aria-hidden /> : <ChevronDown size={14} aria-hidden />}
      </button>
      {open && (
        <ul className="recommendation-facts">
          {facts.map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      )}
    </div>
  )
}
