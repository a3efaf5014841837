import { Download, LoaderCircle } from 'lucide-react'
import { useRef, useState } from 'react'
import { AlertBox } from '../shared/AlertBox'
import { serviceMessage } from '../shared/serviceMessage'
import { listAuditLog, type AuditEntry } from './api'
import { AUDIT_ACTIONS, AUDIT_CSV_FILE, AUDIT_CSV_HEADER, AUDIT_TABLES, auditCsvRows } from './auditLog'
import { AuditLogTable } from './AuditLogTable'
import { downloadCsv } from './csv'
import { RangeFields } from './RangeFields'
import { reportRange, thisMonth, type DateRange } from './reportRange'
import './reports.css'

const LOAD_FALLBACK = 'Could not load the audit log.'

/** `/audit-log`: who changed which record, with its before and after, over a date range. */
export function AuditLogPage() {
  const [range, setRange] = useState<DateRange>(() => thisMonth(new Date()))
  const [action, setAction] = useState('')
  const [table, setTable] = useState('')
  const [loading, setLoading] = useState(false)
  const [entries, setEntries] = useState<AuditEntry[] | null>(null)
  const [error, setError] = useState<string | null>(null)
  const loadId = useRef(0)

  const load = async () => {
    const id = ++loadId.current
    setEntries(null)
    setError(null)
    const instants = reportRange(range)
    if (instants === null) return
    setLoading(true)
    try {
      const loaded = await listAuditLog({ ...instants, action, table_name: table })
      if (id === loadId.current) setEntries(loaded)
    } catch (e) {
      console.error('Audit log could not be loaded', e)
      if (id === loadId.current) setError(serviceMessage(e, LOAD_FALLBACK))
    } finally {
      if (id === loadId.current) setLoading(false)
    }
  }

  const shown = entries !== null && entries.length > 0 ? entries : null

  return (
    <div className="page audit-log-page">
      <div className="report-header">
        <h1 className="page-title">Audit Log</h1>
        {shown !== null && (
          <button type="button" className="button" onClick={() => downloadCsv(AUDIT_CSV_FILE, AUDIT_CSV_HEADER, auditCsvRows(shown))}>
            <Download size={16} aria-hidden />
            Export CSV
          </button>
        )}
      </div>

      <form
        className="report-filters"
        aria-label="Audit log filters"
        onSubmit={(e) => {
          e.preventDefault()
          void load()
        }}
      >
        <RangeFields range={range} onChange={setRange} />
        <label className="report-field">
          <span>Action</span>
          <select className="input" value={action} onChange={(e) => setAction(e.target.value)}>
            <option value="">All actions</option>
            {AUDIT_ACTIONS.map((entry) => (
              <option key={entry.action} value={entry.action}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
        <label className="report-field">
          <span>Table</span>
          <select className="input" value={table} onChange={(e) => setTable(e.target.value)}>
            <option value="">All tables</option>
            {AUDIT_TABLES.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </label>
        <button type="submit" className="button primary" disabled={loading}>
          {loading && <LoaderCircle className="spin" size={16} aria-hidden />}
          {loading ? 'Loading\u2026' : 'Load'}
        </button>
      </form>

      {error !== null ? (
        <AlertBox tone="error">{error}</AlertBox>
      ) : shown !== null ? (
        <section className="report-card" aria-label="Results">
          <div className="audit-results-header">
            <h2 className="report-title">Results</h2>
            <span className="text-muted small">{shown.length} entries</span>
          </div>
          <AuditLogTable entries={shown} />
        </section>
      ) : entries !== null ? (
        <p className="report-empty text-muted">No audit log entries found for the selected filters.</p>
      ) : (
        !loading && <p className="report-empty text-muted">Set filters and click Load to view audit history.</p>
      )}
    </div>
  )
}
