import { CalendarDays, Clock, Users } from 'lucide-react'
import type { ReactNode } from 'react'
import { BrandMark } from '../../shared/BrandMark'

interface AuthLayoutProps {
  headline: [string, string]
  subLine: string
  showBullets: boolean
  children: ReactNode
}

/** Brand panel on the left (wide windows only) and the form, at most 384 px wide, on the right. */
export function AuthLayout({ headline, subLine, showBullets, children }: AuthLayoutProps) {
  return (
    <div className="auth-page">
      <aside className="auth-brand">
        <div className="auth-brand-name">
          <BrandMark size={36} />
          <span>Tandor Scheduling</span>
        </div>
        <div>
          <h2 className="auth-headline">
            {headline[0]}
            <br />
            {headline[1]}
          </h2>
          <p className="auth-subline">{subLine}</p>
          {showBullets && (
            <ul className="auth-bullets">
              <li>
                <CalendarDays size={18} aria-hidden />
                Drag-and-drop shift scheduling
              </li>
              <li>
                <Users size={18} aria-hidden />
                {'Staff availability & assignments'}
              </li>
              <li>
                <Clock size={18} aria-hidden />
                Real-time clock-in tracking
              </li>
            </ul>
          )}
        </div>
      </aside>
      <main className="auth-form-side">
        <div className="auth-form-column">
          <div className="auth-compact-logo">
            <BrandMark size={28} />
            <span>Tandor Scheduling</span>
          </div>
          {children}
        </div>
      </main>
    </div>
  )
}
