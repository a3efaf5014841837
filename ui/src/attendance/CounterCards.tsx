interface CounterCardsProps {
  /** Accessible name of the group, e.g. "Presence counts". */
  label: string
  counters: ReadonlyArray<{ label: string; value: number; tone?: 'green' | 'amber' | 'grey' }>
}

/** A row of figures, each with its label beneath. */
export function CounterCards({ label, counters }: CounterCardsProps) {
  return (
    <div className="counter-cards" role="group" aria-label={label}>
      {counters.map((counter) => (
        <div key={counter.label} className={`counter-card ${counter.tone ?? ''}`} role="group" aria-label={counter.label}>
          <div className="counter-value">{counter.value.toLocaleString()}</div>
          <div className="counter-label text-muted">{counter.label}</div>
        </div>
      ))}
    </div>
  )
}
