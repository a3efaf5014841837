import { useEffect, useState } from 'react'
import type { ShiftDraft } from '../../assistant/parseTypes'
import { useFeatureFlags } from '../../frame/featureFlags'
import { aiAvailable } from '../../frame/ownCommands'
import { ServiceError } from '../../frame/ServiceError'
import { useSession } from '../../frame/session/sessionStore'
import { zoneDiffersFromDevice } from '../../frame/timeZones'
import { BusyButton } from '../../shared/BusyButton'
import { FIELD_LIMITS } from '../../shared/fieldLimits'
import { Modal } from '../../shared/Modal'
import { createSeries, createShift } from '../api'
import type { Shift } from '../types'
import { applyShiftDraft } from './describeFill'
import { DescribeShiftBox } from './DescribeShiftBox'
import { pickupText, visibilityText, zoneNote } from './previewText'
import { RepeatSection } from './RepeatSection'
import { validateSegments } from './segments'
import { ShiftFields } from './ShiftFields'
import { editingZone, initialEditorValues, type EditorValues } from './shiftForm'
import { breakMinutesFrom, buildNewShiftRequest, buildSeriesRequest } from './shiftEditorRequest'
import { ShiftPreview } from './ShiftPreview'
import { useShiftFormLists } from './useShiftFormLists'
import './editor.css'

export interface ShiftEditorProps {
  /** The day the form starts on; today when absent. */
  defaultDate?: Date
  /** Receives the created shift; after a series save, a placeholder whose `id` is empty. */
  onSaved: (shift: Shift) => void
  onCancel: () => void
  /** Receives the background job id of a series save. */
  onSeriesQueued: (jobId: string) => void
}

export const SAVE_FAILED = 'Failed to save shift'

/** Stands in for the shift a series save has not made yet. */
function placeholderShift(orgId: string): Shift {
  return {
    id: '',
    org_id: orgId,
    start_at: '',
    end_at: '',
    status: 'draft',
    series_id: null,
    client_id: null,
    service_type_id: null,
    location_id: null,
    notes: null,
    break_minutes: null,
    open_for_pickup: false,
    cancellation_reason: null,
  }
}

/** The "New shift" dialog: one shift or a recurring series. */
export function ShiftEditor({ defaultDate, onSaved, onCancel, onSeriesQueued }: ShiftEditorProps) {
  const lists = useShiftFormLists()
  const clientsEnabled = useFeatureFlags((state) => state.clientsEnabled)
  const orgId = useSession((state) => state.orgId)
  const [values, setValues] = useState<EditorValues>(() => initialEditorValues(defaultDate))
  const [canDescribe, setCanDescribe] = useState(false)
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<{ text: string; detail: string } | null>(null)

  useEffect(() => {
    let live = true
    void aiAvailable().then((available) => {
      if (live) setCanDescribe(available)
    })
    return () => {
      live = false
    }
  }, [])

  const change = (patch: Partial<EditorValues>) => setValues((current) => ({ ...current, ...patch }))
  const repeating = values.repeat.freq !== 'none'
  const zone = editingZone(values.locationId, lists.locations, lists.orgZone)
  const breakMinutes = breakMinutesFrom(values.breakText, lists.breaksEnabled)
  const showZone = repeating || zoneDiffersFromDevice(zone)

  const save = async () => {
    if (orgId === null || orgId === '') return
    setError(null)
    if (values.split) {
      const problem = validateSegments(values.startTime, values.endTime, values.rows)
      if (problem !== null) {
        setError({ text: problem, detail: '' })
        return
      }
    }
    setSaving(true)
    try {
      if (repeating) {
        const body = buildSeriesRequest(values, orgId, lists.breaksEnabled)
        const created = await createSeries(body)
        onSeriesQueued(created.job_id)
        onSaved(placeholderShift(orgId))
      } else {
        onSaved(await createShift(buildNewShiftRequest(values, orgId, zone, lists.breaksEnabled)))
      }
    } catch (failure) {
      const detail = failure instanceof ServiceError ? failure.message : ''
      setError({ text: SAVE_FAILED, detail })
      setSaving(false)
    }
  }

  return (
    <Modal
      title="New shift"
      width="wide"
      onClose={onCancel}
      footer={
        <div className="editor-footer">
          {error !== null && (
            <p className="text-danger small editor-error" role="alert">
              <span className="editor-error-line">{error.text}</span>
              {error.detail !== '' && <span className="editor-error-line">{error.detail}</span>}
            </p>
          )}
          <div className="editor-buttons">
            <button type="button" className="button" onClick={onCancel}>
              Cancel
            </button>
            <BusyButton
              type="button"
              className="button primary"
              busy={saving}
              label={repeating ? 'Create series' : 'Create shift'}
              busyLabel="Saving…"
              onClick={() => void save()}
            />
          </div>
        </div>
      }
    >
      <div className="shift-editor">
        <div className="shift-editor-form">
          {canDescribe && (
            <DescribeShiftBox onParsed={(draft: ShiftDraft) => setValues((current) => applyShiftDraft(current, draft))} />
          )}
          <ShiftFields
            values={values}
            onChange={change}
            clients={lists.clients}
            serviceTypes={lists.serviceTypes}
            locations={lists.locations}
            orgZone={lists.orgZone}
            clientsEnabled={clientsEnabled}
            breaksEnabled={lists.breaksEnabled}
            splitLabel="Split into multiple services"
            zoneLine={showZone ? zoneNote(zone) : null}
          />
          <RepeatSection
            repeat={values.repeat}
            minStaffText={values.minStaffText}
            onRepeatChange={(repeat) => change({ repeat })}
            onMinStaffChange={(minStaffText) => change({ minStaffText })}
          />
          <fieldset className="field editor-visibility">
            <legend>Visibility</legend>
            <label className="checkbox-line">
              <input type="checkbox" checked={values.publish} onChange={(e) => change({ publish: e.target.checked })} />
              Publish now
            </label>
            <p className="small text-muted editor-hint">{visibilityText(values.publish, repeating)}</p>
            {!repeating && (
              <>
                <label className="checkbox-line">
                  <input
                    type="checkbox"
                    checked={values.openForPickup}
                    onChange={(e) => change({ openForPickup: e.target.checked })}
                  />
                  Open for pickup
                </label>
                <p className="small text-muted editor-hint">{pickupText(values.publish)}</p>
              </>
            )}
          </fieldset>
          <div className="field">
            <label htmlFor="shift-editor-notes">Notes</label>
            <textarea
              id="shift-editor-notes"
              className="input"
              rows={3}
              maxLength={FIELD_LIMITS.notes}
              placeholder="Optional notes…"
              value={values.notes}
              onChange={(e) => change({ notes: e.target.value })}
            />
          </div>
        </div>
        <ShiftPreview
          values={values}
          clients={lists.clients}
          serviceTypes={lists.serviceTypes}
          locations={lists.locations}
          clientsEnabled={clientsEnabled}
          breakMinutes={breakMinutes}
          zone={zone}
        />
      </div>
    </Modal>
  )
}
