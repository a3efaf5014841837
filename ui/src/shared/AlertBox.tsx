import { CircleCheck, TriangleAlert } from 'lucide-react'
import type { ReactNode } from 'react'

/** Red box for failures (role alert) and green box for confirmations. */
export function AlertBox({ tone, children }: { tone: 'error' | 'success'; children: ReactNode }) {
  if (tone === 'error') {
    return (
      <div className="alert-box error" role="alert">
        <TriangleAlert size={16} aria-hidden />
        <div>{children}</div>
      </div>
    )
  }
  return (
    <div className="alert-box success" role="status">
      <CircleCheck size={16} aria-hidden />
      <div>{children}</div>
    </div>
  )
}
