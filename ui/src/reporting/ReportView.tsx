import type { VarianceRow } from './api'
import type { ReportTable } from './reportTable'
import { countVarianceKinds } from './varianceCells'

interface ReportViewProps {
  title: string
  /** "2026-03-01 – 2026-03-31", plus the variance note. */
  subtitle: string
  table: ReportTable
  /** Only for the variance report. */
  varianceRows: readonly VarianceRow[] | null
}

/** The loaded report: title, subtitle, the variance counters and the table. */
export function ReportView({ title, subtitle, table, varianceRows }: ReportViewProps) {
  return (
    <section className="report-card" aria-label={title}>
      <h2 className="report-title">{title}</h2>
      <p className="report-subtitle text-muted">{subtitle}</p>
      {varianceRows !== null && <VarianceCounters rows={varianceRows} />}
      <div className="report-table-scroll">
        <table className="report-table" aria-label={title}>
          <thead>
            <tr>
              {table.columns.map((column) => (
                <th key={column} scope="col">
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {table.rows.map((cells, index) => (
              <tr key={index}>
                {cells.map((cell, column) => (
                  <td key={column}>{cell}</td>
                ))}
              </tr>
            ))}
          </tbody>
          {table.totals !== null && (
            <tfoot>
              <tr className="report-totals">
                {table.totals.map((cell, column) => (
                  <td key={column}>{cell}</td>
                ))}
              </tr>
            </tfoot>
          )}
        </table>
      </div>
    </section>
  )
}

function VarianceCounters({ rows }: { rows: readonly VarianceRow[] }) {
  const counts = countVarianceKinds(rows)
  const counters = [
    { label: 'On time', value: counts.on_time, tone: 'green' },
    { label: 'Long shifts', value: counts.long, tone: 'amber' },
    { label: 'Short shifts', value: counts.short, tone: 'orange' },
  ]
  return (
    <div className="variance-counters" role="group" aria-label="Variance counts">
      {counters.map((counter) => (
        <div key={counter.label} className={`variance-counter ${counter.tone}`} role="group" aria-label={counter.label}>
          <div className="variance-counter-value">{counter.value}</div>
          <div className="variance-counter-label">{counter.label}</div>
        </div>
      ))}
    </div>
  )
}
