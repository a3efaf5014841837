import type { ReactNode } from 'react'

/** One titled block of a detail page's side panel. */
export function DetailSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="detail-section" aria-label={title}>
      <h2 className="detail-section-title">{title}</h2>
      {children}
    </section>
  )
}
