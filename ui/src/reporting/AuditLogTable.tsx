import { ChevronDown, ChevronRight } from 'lucide-react'
import { Fragment, useState } from 'react'
import type { AuditEntry } from './api'
import { actionBadge, hasChangeData, recordJson, SYSTEM_ACTOR, timestampText } from './auditLog'

/** The entries in the service's order; a row with before or after data opens a detail row beneath it. */
export function AuditLogTable({ entries }: { entries: readonly AuditEntry[] }) {
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set())
  const toggle = (id: string) =>
    setOpen((current) => {
      const next = new Set(current)
      if (next.has(id)) next.delete(id)
      else next.add(id)
      return next
    })

  return (
    <div className="report-table-scroll">
      <table className="report-table audit-table" aria-label="Audit log entries">
        <thead>
          <tr>
            <th scope="col" className="audit-expander" aria-label="Details" />
            <th scope="col">Timestamp</th>
            <th scope="col">Actor</th>
            <th scope="col">Action</th>
            <th scope="col">Table</th>
            <th scope="col">Record ID</th>
          </tr>
        </thead>
        <tbody>
          {entries.map((entry) => {
            const expandable = hasChangeData(entry)
            const isOpen = expandable && open.has(entry.id)
            const badge = actionBadge(entry.action)
            return (
              <Fragment key={entry.id}>
                <tr
                  className={expandable ? 'audit-row expandable' : 'audit-row'}
                  data-entry-id={entry.id}
                  aria-expanded={expandable ? isOpen : undefined}
                  onClick={expandable ? () => toggle(entry.id) : undefined}
                >
                  <td className="audit-expander">
                    {expandable &&
                      (isOpen ? (
                        <ChevronDown size={16} aria-label="Hide changes" />
                      ) : (
                        <ChevronRight size={16} aria-label="Show changes" />
                      ))}
                  </td>
                  <td>{timestampText(entry)}</td>
                  <td>
                    {entry.actor_name === null ? <span className="audit-system">{SYSTEM_ACTOR}</span> : entry.actor_name}
                  </td>
                  <td>
                    <span className={`audit-badge ${badge.tone}`}>{badge.label}</span>
                  </td>
                  <td className="audit-mono">{entry.table_name}</td>
                  <td className="audit-mono">
                    <div className="audit-record-id" title={entry.record_id}>
                      {entry.record_id}
                    </div>
                  </td>
                </tr>
                {isOpen && (
                  <tr className="audit-detail" data-detail-for={entry.id}>
                    <td colSpan={6}>
                      <div className="audit-detail-columns">
                        {entry.old_data !== null && <ChangeData title="Before" data={entry.old_data} />}
                        {entry.new_data !== null && <ChangeData title="After" data={entry.new_data} />}
                      </div>
                    </td>
                  </tr>
                )}
              </Fragment>
            )
          })}
        </tbody>
      </table>
    </div>
  )
}

function ChangeData({ title, data }: { title: string; data: Record<string, unknown> }) {
  return (
    <div role="group" aria-label={title}>
      <h3>{title}</h3>
      <pre className="audit-json">{recordJson(data)}</pre>
    </div>
  )
}
