interface SegmentedSwitchProps<K extends string> {
  /** Accessible name of the group, e.g. "Presence". */
  label: string
  options: ReadonlyArray<{ key: K; label: string }>
  value: K
  onChange(next: NoInfer<K>): void
}

/** One-of-several buttons in a row; the chosen one is pressed. */
export function SegmentedSwitch<K extends string>({ label, options, value, onChange }: SegmentedSwitchProps<K>) {
  return (
    <div className="segmented-switch" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.key}
          type="button"
          className={option.key === value ? 'segmented-option on' : 'segmented-option'}
          aria-pressed={option.key === value}
          onClick={() => onChange(option.key)}
        >
          {option.label}
        </button>
      ))}
    </div>
  )
}
