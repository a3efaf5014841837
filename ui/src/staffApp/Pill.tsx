import type { StatusText } from './requestTexts'

export function Pill({ status }: { status: StatusText }) {
  return <span className={`sa-pill tone-${status.tone}`}>{status.label}</span>
}
