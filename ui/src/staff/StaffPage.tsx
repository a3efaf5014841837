import { Plus } from 'lucide-react'
import { memo, useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react'
import { useNavigate } from 'react-router'
import { usePermissions } from '../frame/permissions'
import { ConfirmDialog } from '../shared/ConfirmDialog'
import { countLabel, filterRecords, INITIAL_FILTER, type ListFilterState } from '../shared/listFilter'
import { ListFilterBar } from '../shared/ListFilterBar'
import { deactivateStaff, listOrgInvites, listStaff, revokeOrgInvite, type OrgInvite, type Staff } from './api'
import { AvailabilityDialog } from './AvailabilityDialog'
import { LoginSetupDialog } from './LoginSetupDialog'
import { StaffEditorDialog } from './StaffEditorDialog'
import { useProgressiveLimit } from './progressiveRows'
import { initial, invitesByStaff, staffFilterOptions, staffFilterViews } from './staffList'
import './staff.css'

type StaffAction = 'edit' | 'availability' | 'login' | 'deactivate'

type OpenDialog = { kind: 'add' } | { kind: StaffAction; staff: Staff } | null

const NO_INVITES: ReadonlyMap<string, OrgInvite> = new Map()

/** `/staff`: the organisation's staff, filters, and (with staff.manage) every change to them. */
export function StaffPage() {
  const canManage = usePermissions().can('staff.manage')
  const [staff, setStaff] = useState<Staff[]>([])
  const [invites, setInvites] = useState<ReadonlyMap<string, OrgInvite>>(NO_INVITES)
  const [filter, setFilter] = useState<ListFilterState>(INITIAL_FILTER)
  const [dialog, setDialog] = useState<OpenDialog>(null)
  const loadSeq = useRef(0)

  const reload = useCallback(() => {
    // Only the latest load may write; an older reply arriving late is dropped.
    const seq = ++loadSeq.current
    listStaff()
      .then((rows) => {
        if (seq === loadSeq.current) setStaff(rows)
      })
      .catch((e: unknown) => console.error('Staff could not be loaded', e))
    if (!canManage) {
      setInvites(NO_INVITES)
      return
    }
    listOrgInvites()
      .then((list) => {
        if (seq === loadSeq.current) setInvites(invitesByStaff(list))
      })
      .catch((e: unknown) => {
        // Only the "Invite pending" badges depend on this list.
        console.error('Invitations could not be loaded', e)
        if (seq === loadSeq.current) setInvites(NO_INVITES)
      })
  }, [canManage])
  useEffect(reload, [reload])

  // Built once per load: the search haystacks and the select options.
  const views = useMemo(() => staffFilterViews(staff), [staff])
  const options = useMemo(() => staffFilterOptions(staff), [staff])
  // Typing stays responsive on long lists: the table follows the filter a frame later.
  const shownFilter = useDeferredValue(filter)
  const rows = useMemo(() => filterRecords(staff, views, shownFilter), [staff, views, shownFilter])

  const navigate = useNavigate()
  const openRecord = useCallback((id: string) => navigate(`/staff/${id}`), [navigate])
  const act = useCallback((kind: StaffAction, record: Staff) => setDialog({ kind, staff: record }), [])
  const revoke = useCallback(
    (inviteId: string) => {
      revokeOrgInvite(inviteId)
        .then(reload)
        .catch((e: unknown) => console.error('Invitation could not be revoked', e))
    },
    [reload],
  )
  const close = useCallback(() => setDialog(null), [])
  const closeAndReload = useCallback(() => {
    setDialog(null)
    reload()
  }, [reload])

  const deactivate = async (record: Staff) => {
    setDialog(null)
    try {
      await deactivateStaff(record.id)
      reload()
    } catch (e) {
      console.error('Staff member could not be deactivated', e)
    }
  }

  return (
    <div className="page staff-page">
      <div className="list-page-header">
        <h1 className="page-title">Staff</h1>
        {canManage && (
          <button type="button" className="button primary" onClick={() => setDialog({ kind: 'add' })}>
            <Plus size={16} aria-hidden />
            Add Staff
          </button>
        )}
      </div>

      <ListFilterBar
        state={filter}
        onChange={setFilter}
        placeholder="Search staff…"
        count={countLabel(rows.length, 'staff member')}
        typeOptions={options.types}
        skillOptions={options.skills}
      />

      <StaffTable rows={rows} invites={invites} canManage={canManage} onOpen={openRecord} onAction={act} onRevoke={revoke} />

      {dialog?.kind === 'add' && <StaffEditorDialog staff={null} onClose={close} onSaved={closeAndReload} />}
      {dialog?.kind === 'edit' && <StaffEditorDialog staff={dialog.staff} onClose={close} onSaved={closeAndReload} />}
      {dialog?.kind === 'availability' && <AvailabilityDialog staff={dialog.staff} onClose={close} />}
      {dialog?.kind === 'login' && <LoginSetupDialog staff={dialog.staff} onClose={close} onDone={reload} />}
      {dialog?.kind === 'deactivate' && (
        <ConfirmDialog
          title="Deactivate staff member"
          message={`${dialog.staff.full_name} will be marked inactive and removed from future scheduling. This can be undone by editing their profile.`}
          confirmLabel="Deactivate"
          danger
          onConfirm={() => void deactivate(dialog.staff)}
          onCancel={close}
        />
      )}
    </div>
  )
}

interface TableProps {
  rows: Staff[]
  invites: ReadonlyMap<string, OrgInvite>
  canManage: boolean
  onOpen(id: string): void
  onAction(kind: StaffAction, staff: Staff): void
  onRevoke(inviteId: string): void
}

// Memoised so that opening a dialog or anything else outside the rows does not
// redraw the table. Rows are grid boxes with table roles rather than <tr>, so
// the browser skips styling and laying out the rows scrolled out of view
// (content-visibility), which a table's layout cannot do.
const StaffTable = memo(function StaffTable({ rows, invites, canManage, onOpen, onAction, onRevoke }: TableProps) {
  const limit = useProgressiveLimit(rows)
  return (
    <div className="list-table staff-table" role="table" aria-label="Staff" aria-rowcount={rows.length + 1}>
      <div role="rowgroup">
        <div className="list-row list-head" role="row">
          <div role="columnheader">Name</div>
          <div role="columnheader">Contact</div>
          <div role="columnheader">Type</div>
          <div role="columnheader">Skills</div>
          <div role="columnheader">Status</div>
          <div role="columnheader">Mobile</div>
          <div role="columnheader" aria-label="Actions" />
        </div>
      </div>
      <div role="rowgroup">
        {rows.length === 0 ? (
          <div className="list-row list-empty" role="row">
            <div role="cell" className="text-muted">
              No staff found
            </div>
          </div>
        ) : (
          rows
            .slice(0, limit)
            .map((s) => (
              <StaffRow
                key={s.id}
                staff={s}
                invite={s.user_id === null ? invites.get(s.id) : undefined}
                canManage={canManage}
                onOpen={onOpen}
                onAction={onAction}
                onRevoke={onRevoke}
              />
            ))
        )}
      </div>
    </div>
  )
})

interface RowProps {
  staff: Staff
  invite: OrgInvite | undefined
  canManage: boolean
  onOpen(id: string): void
  onAction(kind: StaffAction, staff: Staff): void
  onRevoke(inviteId: string): void
}

// Plain props and no hooks, so a row costs only its elements; the action
// icons are CSS masks (see listFilter.css), not SVG elements.
const StaffRow = memo(function StaffRow({ staff: s, invite, canManage, onOpen, onAction, onRevoke }: RowProps) {
  return (
    <div className={s.active ? 'list-row' : 'list-row inactive'} role="row">
      <div role="cell">
        <button type="button" className="list-name-button" onClick={() => onOpen(s.id)}>
          <span className="list-badge" aria-hidden>
            {initial(s.full_name)}
          </span>
          <span className="list-name">{s.full_name}</span>
        </button>
      </div>
      <div role="cell">
        <div className="cell-ellipsis" title={s.email || undefined}>
          {s.email || '—'}
        </div>
        {s.phone ? <div className="text-muted small">{s.phone}</div> : null}
      </div>
      <div role="cell">{s.employment_type || '—'}</div>
      <div role="cell" className="staff-skill-list">
        {s.skills.map((name) => (
          <span key={name} className="staff-skill-tag">
            {name}
          </span>
        ))}
      </div>
      <div role="cell">
        <span className={s.active ? 'status-pill green' : 'status-pill grey'}>{s.active ? 'Active' : 'Inactive'}</span>
      </div>
      <div role="cell">
        {s.user_id !== null ? (
          <span className="status-pill green">Has login</span>
        ) : invite !== undefined ? (
          <span className="status-pill amber" title={`Invitation sent to ${invite.email}`}>
            Invite pending
            {canManage && (
              <button
                type="button"
                className="pill-x"
                title="Revoke invitation"
                aria-label="Revoke invitation"
                onClick={() => onRevoke(invite.id)}
              >
                <span className="row-icon small x" aria-hidden />
              </button>
            )}
          </span>
        ) : (
          <span className="status-pill grey">No login</span>
        )}
      </div>
      <div role="cell" className="list-actions">
        {canManage && (
          <>
            <button
              type="button"
              className="icon-button"
              title="Set availability"
              aria-label="Set availability"
              onClick={() => onAction('availability', s)}
            >
              <span className="row-icon calendar-clock" aria-hidden />
            </button>
            <button
              type="button"
              className="icon-button"
              title={s.user_id !== null ? 'Reset password' : 'Set up mobile login'}
              aria-label={s.user_id !== null ? 'Reset password' : 'Set up mobile login'}
              onClick={() => onAction('login', s)}
            >
              <span className="row-icon key-round" aria-hidden />
            </button>
            <button type="button" className="icon-button" title="Edit" aria-label="Edit" onClick={() => onAction('edit', s)}>
              <span className="row-icon pencil" aria-hidden />
            </button>
            {s.active && (
              <button
                type="button"
                className="icon-button danger"
                title="Deactivate"
                aria-label="Deactivate"
                onClick={() => onAction('deactivate', s)}
              >
                <span className="row-icon user-x" aria-hidden />
              </button>
            )}
          </>
        )}
      </div>
    </div>
  )
})
