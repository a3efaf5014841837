import type { ReactNode } from 'react'
import { nameInitial } from './requestTexts'

/** Circle colours: requesters red, covering staff green, claimants teal, time-off staff purple. */
export type InitialTone = 'red' | 'green' | 'teal' | 'purple'

interface PersonCellProps {
  name: string
  tone: InitialTone
  /** The person's own words (a claim's note, a time-off reason), shown in quotation marks. */
  quote?: string | null
  /** Drawn after the name, e.g. the tick of a colleague who accepted. */
  children?: ReactNode
}

export function PersonCell({ name, tone, quote, children }: PersonCellProps) {
  return (
    <div className="request-person">
      <span className={`request-initial ${tone}`} aria-hidden>
        {nameInitial(name)}
      </span>
      <div className="request-person-text">
        <div className="request-person-name">
          {name}
          {children}
        </div>
        {quote ? <div className="request-quote text-muted small">{`\u201c${quote}\u201d`}</div> : null}
      </div>
    </div>
  )
}
