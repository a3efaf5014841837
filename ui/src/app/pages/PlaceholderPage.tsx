import type { ReactNode } from 'react'

/** A page that shows only its title heading, until its subsystem supplies the real one. */
export function PlaceholderPage({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <div className="page">
      {children}
      <h1 className="page-title">{title}</h1>
    </div>
  )
}
