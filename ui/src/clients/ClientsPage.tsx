import { Plus } from 'lucide-react'
import { memo, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react'
import { useNavigate } from 'react-router'
import { countLabel, filterRecords, INITIAL_FILTER, type ListFilterState } from '../shared/listFilter'
import { ListFilterBar } from '../shared/ListFilterBar'
import { useProgressiveLimit } from '../staff/progressiveRows'
import { initial } from '../staff/staffList'
import { listClients, type Client } from './api'
import { ClientEditorDialog } from './ClientEditorDialog'
import { clientFilterViews } from './clientList'
import './clients.css'

type OpenDialog = { client: Client | null } | null

/** `/clients`. "Add Client" and "Edit" are offered to everyone; the service decides. */
export function ClientsPage() {
  const [clients, setClients] = useState<Client[]>([])
  const [filter, setFilter] = useState<ListFilterState>(INITIAL_FILTER)
  const [dialog, setDialog] = useState<OpenDialog>(null)
  const loadSeq = useRef(0)

  const reload = useCallback(() => {
    const seq = ++loadSeq.current
    listClients()
      .then((rows) => {
        if (seq === loadSeq.current) setClients(rows)
      })
      .catch((e: unknown) => console.error('Clients could not be loaded', e))
  }, [])
  useEffect(reload, [reload])

  const views = useMemo(() => clientFilterViews(clients), [clients])
  const shownFilter = useDeferredValue(filter)
  const rows = useMemo(() => filterRecords(clients, views, shownFilter), [clients, views, shownFilter])

  const navigate = useNavigate()
  const openRecord = useCallback((id: string) => navigate(`/clients/${id}`), [navigate])
  const edit = useCallback((client: Client) => setDialog({ client }), [])
  const close = useCallback(() => setDialog(null), [])
  const closeAndReload = useCallback(() => {
    setDialog(null)
    reload()
  }, [reload])

  return (
    <div className="page clients-page">
      <div className="list-page-header">
        <h1 className="page-title">Clients</h1>
        <button type="button" className="button primary" onClick={() => setDialog({ client: null })}>
          <Plus size={16} aria-hidden />
          Add Client
        </button>
      </div>

      <ListFilterBar
        state={filter}
        onChange={setFilter}
        placeholder="Search clients…"
        count={countLabel(rows.length, 'client')}
      />

      <ClientTable rows={rows} onOpen={openRecord} onEdit={edit} />

      {dialog !== null && <ClientEditorDialog client={dialog.client} onClose={close} onSaved={closeAndReload} />}
    </div>
  )
}

interface TableProps {
  rows: Client[]
  onOpen(id: string): void
  onEdit(client: Client): void
}

// Grid rows with table roles, like the staff list (see StaffPage).
const ClientTable = memo(function ClientTable({ rows, onOpen, onEdit }: TableProps) {
  const limit = useProgressiveLimit(rows)
  return (
    <div className="list-table clients-table" role="table" aria-label="Clients" aria-rowcount={rows.length + 1}>
      <div role="rowgroup">
        <div className="list-row list-head" role="row">
          <div role="columnheader">Name</div>
          <div role="columnheader">Contact</div>
          <div role="columnheader">Address</div>
          <div role="columnheader">Notes</div>
          <div role="columnheader">Status</div>
          <div role="columnheader" aria-label="Actions" />
        </div>
      </div>
      <div role="rowgroup">
        {rows.length === 0 ? (
          <div className="list-row list-empty" role="row">
            <div role="cell" className="text-muted">
              No clients found
            </div>
          </div>
        ) : (
          rows.slice(0, limit).map((c) => <ClientRow key={c.id} client={c} onOpen={onOpen} onEdit={onEdit} />)
        )}
      </div>
    </div>
  )
})

const ClientRow = memo(function ClientRow({
  client: c,
  onOpen,
  onEdit,
}: {
  client: Client
  onOpen(id: string): void
  onEdit(client: Client): void
}) {
  return (
    <div className={c.active ? 'list-row' : 'list-row inactive'} role="row">
      <div role="cell">
        <button type="button" className="list-name-button" onClick={() => onOpen(c.id)}>
          <span className="list-badge" aria-hidden>
            {initial(c.full_name)}
          </span>
          <span className="list-name">{c.full_name}</span>
        </button>
      </div>
      <div role="cell">
        <div className="cell-ellipsis" title={c.email || undefined}>
          {c.email || '—'}
        </div>
        {c.phone ? <div className="text-muted small">{c.phone}</div> : null}
      </div>
      <div role="cell" className="list-one-line" title={c.address ?? undefined}>
        {c.address || '—'}
      </div>
      <div role="cell" className="list-one-line" title={c.notes ?? undefined}>
        {c.notes || '—'}
      </div>
      <div role="cell">
        <span className={c.active ? 'status-pill green' : 'status-pill grey'}>{c.active ? 'Active' : 'Inactive'}</span>
      </div>
      <div role="cell" className="list-actions">
        <button type="button" className="icon-button" title="Edit" aria-label="Edit" onClick={() => onEdit(c)}>
          <span className="row-icon pencil" aria-hidden />
        </button>
      </div>
    </div>
  )
})
