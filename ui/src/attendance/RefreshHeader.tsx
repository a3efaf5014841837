import { RefreshCw } from 'lucide-react'

interface RefreshHeaderProps {
  title: string
  subtitle: string
  loading: boolean
  onRefresh(): void
}

/** Page title, its "updated …" line and the refresh button, which spins while a load runs. */
export function RefreshHeader({ title, subtitle, loading, onRefresh }: RefreshHeaderProps) {
  return (
    <div className="attendance-header">
      <div>
        <h1 className="page-title">{title}</h1>
        <p className="attendance-subtitle text-muted">{subtitle}</p>
      </div>
      <button
        type="button"
        className="button"
        aria-label="Refresh"
        title="Refresh"
        aria-busy={loading}
        onClick={onRefresh}
      >
        <RefreshCw className={loading ? 'spin' : undefined} size={16} aria-hidden />
      </button>
    </div>
  )
}
