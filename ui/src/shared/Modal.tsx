import { X } from 'lucide-react'
import { useEffect, useRef, type ReactNode } from 'react'
import './modal.css'

interface ModalProps {
  title: string
  /** A second line under the title, e.g. the record the dialog acts on. */
  subtitle?: ReactNode
  onClose: () => void
  children: ReactNode
  /** Buttons at the bottom, right-aligned. */
  footer?: ReactNode
  width?: 'narrow' | 'wide'
}

/**
 * A centred dialog over a dimmed page. Escape and the × close it; a press on the
 * backdrop does not, so half-typed input is never lost to a stray click.
 */
export function Modal({ title, subtitle, onClose, children, footer, width = 'narrow' }: ModalProps) {
  const panel = useRef<HTMLDivElement>(null)
  const close = useRef(onClose)
  close.current = onClose

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') close.current()
    }
    window.addEventListener('keydown', onKey)
    const first = panel.current?.querySelector<HTMLElement>('[autofocus], input, select, textarea')
    first?.focus()
    return () => window.removeEventListener('keydown', onKey)
  }, [])

  return (
    <div className="modal-backdrop">
      <div ref={panel} className={`modal-panel ${width}`} role="dialog" aria-modal="true" aria-label={title}>
        <div className="modal-header">
          <div>
            <h2 className="modal-title">{title}</h2>
            {subtitle && <div className="modal-subtitle">{subtitle}</div>}
          </div>
          <button type="button" className="icon-button" aria-label="Close" title="Close" onClick={onClose}>
            <X size={18} aria-hidden />
          </button>
        </div>
        <div className="modal-body">{children}</div>
        {footer && <div className="modal-footer">{footer}</div>}
      </div>
    </div>
  )
}
