import { X } from 'lucide-react'
import type { ReactNode } from 'react'

interface CornerNoticeProps {
  title: string
  tone: 'warning' | 'error'
  onClose: () => void
  children: ReactNode
}

/** A notice at the bottom right of the window that stays until closed. */
export function CornerNotice({ title, tone, onClose, children }: CornerNoticeProps) {
  return (
    <div className={`corner-notice ${tone}`} role={tone === 'error' ? 'alert' : 'status'} aria-label={title}>
      <div className="corner-notice-text">
        <strong>{title}</strong>
        <div>{children}</div>
      </div>
      <button type="button" className="icon-button" aria-label="Close" title="Close" onClick={onClose}>
        <X size={14} aria-hidden />
      </button>
    </div>
  )
}
