import type { Pill } from './requestRules'

export function StatusPill({ pill }: { pill: Pill }) {
  return <span className={`request-pill ${pill.tone}`}>{pill.label}</span>
}
