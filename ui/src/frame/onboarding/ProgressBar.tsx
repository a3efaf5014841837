/** Fraction in 0–1. */
export function ProgressBar({ fraction }: { fraction: number }) {
  return (
    <div className="progress-track" aria-hidden>
      <div className="progress-fill" style={{ width: `${Math.round(fraction * 100)}%` }} />
    </div>
  )
}
