import { Pencil, Plus } from 'lucide-react'
import { memo, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react'
import { useNavigate } from 'react-router'
import { countLabel, filterRecords, INITIAL_FILTER, type ListFilterState } from '../shared/listFilter'
import { ListFilterBar } from '../shared/ListFilterBar'
import { initial } from '../staff/staffList'
import { listClients, type Client } from './api'
import { ClientEditorDialog } from './ClientEditorDialog'
import { clientFilterViews } from './clientList'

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

const ClientTable = memo(function ClientTable({ rows, onOpen, onEdit }: TableProps) {
  return (
    <div className="list-table-wrap">
      <table className="list-table">
        <thead>
          <tr>
            <th>Name</th>
            <th>Contact</th>
            <th>Address</th>
            <th>Notes</th>
            <th>Status</th>
            <th aria-label="Actions" />
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? (
            <tr>
              <td colSpan={6} className="list-table-empty text-muted">
                No clients found
              </td>
            </tr>
          ) : (
            rows.map((c) => <ClientRow key={c.id} client={c} onOpen={onOpen} onEdit={onEdit} />)
          )}
        </tbody>
      </table>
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
    <tr className={c.active ? undefined : 'inactive'}>
      <td>
        <button type="button" className="list-name-button" onClick={() => onOpen(c.id)}>
          <span className="list-badge" aria-hidden>
            {initial(c.full_name)}
          </span>
          {c.full_name}
        </button>
      </td>
      <td>
        <div>{c.email || '—'}</div>
        {c.phone ? <div className="text-muted small">{c.phone}</div> : null}
      </td>
      <td>
        <div className="list-one-line" title={c.address ?? undefined}>
          {c.address || '—'}
        </div>
      </td>
      <td>
        <div className="list-one-line" title={c.notes ?? undefined}>
          {c.notes || '—'}
        </div>
      </td>
      <td>
        <span className={c.active ? 'status-pill green' : 'status-pill grey'}>{c.active ? 'Active' : 'Inactive'}</span>
      </td>
      <td className="list-actions">
        <button type="button" className="icon-button" title="Edit" aria-label="Edit" onClick={() => onEdit(c)}>
          <Pencil size={15} aria-hidden />
        </button>
      </td>
    </tr>
  )
})
