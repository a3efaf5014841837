import { Pencil, X } from 'lucide-react'
import { useState } from 'react'
import { zoneForLocation, wallDateTimeToIso } from '../../frame/timeZones'
import { usePermissions } from '../../frame/permissions'
import { useSession } from '../../frame/session/sessionStore'
import { BusyButton } from '../../shared/BusyButton'
import { serviceMessage } from '../../shared/serviceMessage'
import { assignStaff, cancelOrDeleteShift, markNoShow, publishShift, setOpenForPickup, unassignStaff } from '../api'
import { ShiftEditForm } from '../editor/ShiftEditForm'
import { type SeriesAction, SeriesScopeChooser } from '../SeriesScopeChooser'
import type { DeleteMode, SeriesScope, Shift, StaffRecommendation } from '../types'
import { AddStaffSection } from './AddStaffSection'
import { AssignedStaffSection } from './AssignedStaffSection'
import { CancelShiftDialog } from './CancelShiftDialog'
import { approveClaim, declineClaim } from './claimsApi'
import { adjustClockEvent, clockInByHand, clockOutByHand, deleteClockEvent, type ClockEvent } from './clockApi'
import { CornerNotice } from './CornerNotice'
import { headerTexts, noShowQuestion, pickupSectionShown, statusButtons, statusPill } from './panelRules'
import { PickupSection } from './PickupSection'
import { ShiftFacts } from './ShiftFacts'
import { SkillMismatchNotice } from './SkillMismatchNotice'
import { TimesheetSection } from './TimesheetSection'
import { usePanelData } from './usePanelData'
import './detail.css'

export interface ShiftDetailPanelProps {
  /** The host hands a fresh copy after each reload. */
  shift: Shift
  onClose: () => void
  /** Called after every change made in the panel; the host reloads. */
  onUpdated: () => void | Promise<void>
}

/** The selected shift beside the schedule: details, actions and staffing. */
export function ShiftDetailPanel(props: ShiftDetailPanelProps) {
  const orgId = useSession((s) => s.orgId)
  // A different shift or organisation starts from nothing: lists, edit mode and notices.
  return <PanelBody key={`${orgId ?? ''}:${props.shift.id}`} {...props} />
}

interface ScopeQuestion {
  action: SeriesAction
  staffName?: string
  answer: (scope: SeriesScope | null) => void
}

const ASSIGN_FALLBACK = "Couldn't assign staff."
const UNASSIGN_FALLBACK = "Couldn't unassign staff."
const CLOCK_FALLBACK = "Couldn't record the clock event."
const PUBLISH_FALLBACK = "Couldn't publish the shift."
const PICKUP_FALLBACK = "Couldn't update open-shift pickup."
const CLAIM_FALLBACK = "Couldn't update the claim."
const DELETE_FALLBACK = 'The service did not answer.'

function PanelBody({ shift, onClose, onUpdated }: ShiftDetailPanelProps) {
  const permissions = usePermissions()
  const { canEdit } = permissions
  const orgId = useSession((s) => s.orgId)
  const userId = useSession((s) => s.userId)
  const data = usePanelData(shift.id, permissions.canViewRequests)
  const zone = zoneForLocation(shift.location_id)
  const isSeries = shift.series_id !== null

  const [editing, setEditing] = useState(false)
  const [question, setQuestion] = useState<ScopeQuestion | null>(null)
  const [dialogMode, setDialogMode] = useState<DeleteMode | null>(null)
  const [deleteFailure, setDeleteFailure] = useState<string | null>(null)
  const [publishError, setPublishError] = useState<string | null>(null)
  const [staffError, setStaffError] = useState<string | null>(null)
  const [assignError, setAssignError] = useState<string | null>(null)
  const [mismatch, setMismatch] = useState<string[] | null>(null)
  const [open, setOpen] = useState(shift.open_for_pickup)
  const [pickupError, setPickupError] = useState<string | null>(null)
  const [decidingId, setDecidingId] = useState<string | null>(null)
  const [publishing, setPublishing] = useState(false)
  const [assigning, setAssigning] = useState(false)

  /** `this_only` outside a series; null when the planner cancels the question. */
  const askScope = (action: SeriesAction, staffName?: string): Promise<SeriesScope | null> => {
    if (!isSeries) return Promise.resolve('this_only')
    return new Promise((resolve) => {
      setQuestion({
        action,
        staffName,
        answer: (scope) => {
          setQuestion(null)
          resolve(scope)
        },
      })
    })
  }

  const publish = async () => {
    const scope = await askScope('publish')
    if (scope === null) return
    setPublishError(null)
    setPublishing(true)
    try {
      await publishShift(shift.id, scope)
    } catch (error) {
      setPublishError(serviceMessage(error, PUBLISH_FALLBACK))
      return
    } finally {
      setPublishing(false)
    }
    await onUpdated()
  }

  const cancelOrDelete = async (mode: DeleteMode, scope: SeriesScope, reason: string | null) => {
    try {
      await cancelOrDeleteShift(shift.id, scope, reason, mode)
    } catch (error) {
      setDialogMode(null)
      setDeleteFailure(serviceMessage(error, DELETE_FALLBACK))
      return
    }
    setDialogMode(null)
    await onUpdated()
    onClose()
  }

  const reloadStaffing = () => Promise.all([data.reloadAssignments(), data.reloadRecommendations()])

  const assign = async (candidate: StaffRecommendation) => {
    const scope = await askScope('assign', candidate.full_name)
    if (scope === null) return
    setAssignError(null)
    setAssigning(true)
    let replyMissing: string[] = []
    try {
      const reply = await assignStaff(shift.id, candidate.staff_id, scope)
      replyMissing = reply?.missing_skills ?? []
    } catch (error) {
      setAssignError(serviceMessage(error, ASSIGN_FALLBACK))
      return
    } finally {
      setAssigning(false)
    }
    const missing = candidate.missing_skills.length > 0 ? candidate.missing_skills : replyMissing
    if (missing.length > 0) setMismatch(missing)
    await reloadStaffing()
    await onUpdated()
  }

  const unassign = async (staffId: string, name: string) => {
    const scope = await askScope('unassign', name)
    if (scope === null) return
    setStaffError(null)
    try {
      await unassignStaff(shift.id, staffId, scope)
    } catch (error) {
      setStaffError(serviceMessage(error, UNASSIGN_FALLBACK))
      return
    }
    await reloadStaffing()
    await onUpdated()
  }

  const clock = async (staffId: string, direction: 'in' | 'out') => {
    setStaffError(null)
    const body = { org_id: orgId ?? '', staff_id: staffId, shift_id: shift.id }
    try {
      await (direction === 'in' ? clockInByHand(body) : clockOutByHand(body))
    } catch (error) {
      setStaffError(serviceMessage(error, CLOCK_FALLBACK))
      return
    }
    await data.reloadEvents()
    await onUpdated()
  }

  const noShow = async (staffId: string, name: string) => {
    if (!window.confirm(noShowQuestion(name))) return
    try {
      await markNoShow(shift.id, { staff_id: staffId, note: null })
    } catch (error) {
      console.error('No-show could not be marked', shift.id, error)
      return
    }
    await onUpdated()
  }

  const togglePickup = async (wanted: boolean) => {
    setPickupError(null)
    try {
      const reply = await setOpenForPickup(shift.id, wanted)
      setOpen(reply.open_for_pickup)
    } catch (error) {
      setPickupError(serviceMessage(error, PICKUP_FALLBACK))
      return
    }
    await data.reloadClaims()
    await onUpdated()
  }

  const decide = async (claimId: string, approve: boolean) => {
    setDecidingId(claimId)
    setPickupError(null)
    try {
      if (approve) {
        await approveClaim(claimId)
        setOpen(false)
        await reloadStaffing()
      } else {
        await declineClaim(claimId)
      }
    } catch (error) {
      setPickupError(serviceMessage(error, CLAIM_FALLBACK))
      await data.reloadClaims()
      return
    } finally {
      setDecidingId(null)
    }
    await data.reloadClaims()
    await onUpdated()
  }

  const adjustEvent = async (event: ClockEvent, wall: string) => {
    if (userId === null) return
    const [date = '', time = ''] = wall.split('T')
    try {
      await adjustClockEvent(event.id, wallDateTimeToIso(date, time, zone))
    } catch (error) {
      console.error('Clock event could not be adjusted', event.id, error)
    }
    await data.reloadEvents()
  }

  const deleteEvent = async (event: ClockEvent) => {
    try {
      await deleteClockEvent(event.id)
    } catch (error) {
      console.error('Clock event could not be deleted', event.id, error)
    }
    await data.reloadEvents()
  }

  const header = headerTexts(shift, zone)
  const pill = statusPill(shift.status)
  const buttons = statusButtons(shift.status)

  return (
    <aside className="shift-detail-panel" aria-label="Shift details">
      <header className="shift-panel-header">
        <div>
          <h2 className="shift-panel-date">{header.date}</h2>
          <div className="shift-panel-time">{header.time}</div>
        </div>
        <div className="shift-panel-header-buttons">
          {canEdit && !editing && (
            <button
              type="button"
              className="icon-button"
              aria-label="Edit shift"
              title="Edit shift"
              onClick={() => setEditing(true)}
            >
              <Pencil size={16} aria-hidden />
            </button>
          )}
          <button type="button" className="icon-button" aria-label="Close" title="Close" onClick={onClose}>
            <X size={16} aria-hidden />
          </button>
        </div>
      </header>

      <div className="shift-panel-status-row" role="group" aria-label="Status">
        <span className={`shift-panel-pill ${pill.tone}`}>{pill.label}</span>
        {isSeries && <span className="shift-panel-pill neutral">Recurring</span>}
        {open && <span className="shift-panel-pill blue">Open for pickup</span>}
        {!editing && (
          <span className="shift-panel-status-actions">
            {buttons.publish && (
              <BusyButton
                type="button"
                className="button small primary"
                busy={publishing}
                label="Publish"
                busyLabel="Publishing…"
                onClick={() => void publish()}
              />
            )}
            {buttons.cancel && (
              <button type="button" className="button small" onClick={() => setDialogMode('cancel')}>
                Cancel
              </button>
            )}
            {buttons.delete && (
              <button
                type="button"
                className="button small danger"
                title="Delete shift permanently"
                onClick={() => setDialogMode('delete')}
              >
                Delete
              </button>
            )}
          </span>
        )}
      </div>
      {publishError !== null && (
        <p className="shift-panel-error" role="alert">
          {publishError}
        </p>
      )}

      <div className="shift-panel-scroll">
        {editing ? (
          <ShiftEditForm
            shift={shift}
            segments={data.segments}
            clients={data.clients}
            serviceTypes={data.serviceTypes}
            locations={data.locations}
            breaksEnabled={data.breaksEnabled}
            askScope={() => askScope('edit')}
            onSaved={() => {
              void data.reloadSegments()
              setEditing(false)
              void onUpdated()
            }}
            onCancel={() => setEditing(false)}
          />
        ) : (
          <ShiftFacts
            shift={shift}
            segments={data.segments}
            clients={data.clients}
            serviceTypes={data.serviceTypes}
            locations={data.locations}
            zone={zone}
          />
        )}
        <AssignedStaffSection
          shift={shift}
          assignments={data.assignments}
          recommendations={data.recommendations}
          events={data.events}
          canEdit={canEdit}
          now={Date.now()}
          error={staffError}
          onClock={(staffId, direction) => void clock(staffId, direction)}
          onNoShow={(staffId, name) => void noShow(staffId, name)}
          onUnassign={(staffId, name) => void unassign(staffId, name)}
        />
        {pickupSectionShown(canEdit, shift.status) && (
          <PickupSection
            shift={shift}
            open={open}
            assignedCount={data.assignments.length}
            claims={data.claims}
            canManageClaims={permissions.can('claims.manage')}
            decidingId={decidingId}
            error={pickupError}
            onToggle={(wanted) => void togglePickup(wanted)}
            onApprove={(id) => void decide(id, true)}
            onDecline={(id) => void decide(id, false)}
          />
        )}
        <TimesheetSection
          events={data.events}
          zone={zone}
          breakMinutes={shift.break_minutes}
          canEdit={canEdit}
          onAdjust={adjustEvent}
          onDelete={(event) => void deleteEvent(event)}
        />
        <AddStaffSection
          recommendations={data.recommendations}
          loading={data.recommendationsLoading}
          assigning={assigning}
          error={assignError}
          onAssign={(candidate) => void assign(candidate)}
        />
      </div>

      {question !== null && (
        <SeriesScopeChooser
          action={question.action}
          staffName={question.staffName}
          onSelect={(scope) => question.answer(scope)}
          onCancel={() => question.answer(null)}
        />
      )}
      {dialogMode !== null && (
        <CancelShiftDialog
          shift={shift}
          mode={dialogMode}
          onConfirm={(scope, reason) => cancelOrDelete(dialogMode, scope, reason)}
          onClose={() => setDialogMode(null)}
        />
      )}
      <div className="corner-notices">
        {mismatch !== null && <SkillMismatchNotice skills={mismatch} onClose={() => setMismatch(null)} />}
        {deleteFailure !== null && (
          <CornerNotice title="Can't delete shift" tone="error" onClose={() => setDeleteFailure(null)}>
            {deleteFailure}
          </CornerNotice>
        )}
      </div>
    </aside>
  )
}
