import { LoaderCircle } from 'lucide-react'
import type { ButtonHTMLAttributes } from 'react'

interface BusyButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  busy: boolean
  label: string
  /** Shown with a spinner while the request runs, e.g. "Saving…". */
  busyLabel: string
}

/** A button that is disabled and shows its busy caption while its request runs. */
export function BusyButton({ busy, label, busyLabel, disabled, className, ...rest }: BusyButtonProps) {
  return (
    <button {...rest} className={className ?? 'button primary full-width'} disabled={busy || disabled}>
      {busy && <LoaderCircle className="spin" size={16} aria-hidden />}
      {busy ? busyLabel : label}
    </button>
  )
}
