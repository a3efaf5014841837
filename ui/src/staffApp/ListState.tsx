import type { ReactNode } from 'react'
import { ErrorLine } from './ErrorLine'

interface ListStateProps {
  loading: boolean
  error: string | null
  /** Items in the loaded list; null before the first successful load. */
  count: number | null
  empty: ReactNode
  children: ReactNode
}

/** Loading, failure and empty states around a list; the list stays when a reload fails. */
export function ListState({ loading, error, count, empty, children }: ListStateProps) {
  return (
    <>
      <ErrorLine message={error} />
      {count === null && loading && (
        <p className="sa-muted" role="status">
          Loading…
        </p>
      )}
      {count === 0 && <div className="sa-empty">{empty}</div>}
      {count !== null && count > 0 && children}
    </>
  )
}
