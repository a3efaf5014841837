import { codeDigits } from './codeInput'

/** Six-digit one-time code; anything but digits is dropped as it is typed or pasted. */
export function CodeInput({ id, value, onChange }: { id: string; value: string; onChange(value: string): void }) {
  return (
    <input
      id={id}
      className="input code-input"
      required
      autoFocus
      inputMode="numeric"
      autoComplete="one-time-code"
      placeholder="123456"
      value={value}
      onChange={(e) => onChange(codeDigits(e.target.value))}
    />
  )
}
