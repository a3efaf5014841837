import { useState } from 'react'
import type { ServiceType } from '../../catalog/api'
import type { Client } from '../../clients/api'
import { useFeatureFlags } from '../../frame/featureFlags'
import { orgTimeZone, zoneForLocation } from '../../frame/timeZones'
import type { Location } from '../../locations/api'
import { BusyButton } from '../../shared/BusyButton'
import { FIELD_LIMITS } from '../../shared/fieldLimits'
import { serviceMessage } from '../../shared/serviceMessage'
import { updateShift } from '../api'
import type { SeriesScope, Shift, ShiftSegment } from '../types'
import { validateSegments } from './segments'
import { ShiftFields } from './ShiftFields'
import { editingZone, formFromShift, type ShiftFormValues } from './shiftForm'
import { buildShiftUpdate } from './shiftEditorRequest'
import './editor.css'

export interface ShiftEditFormProps {
  shift: Shift
  /** The shift's segments as last loaded; empty for a shift that is not split. */
  segments: ShiftSegment[]
  /** The panel's lists: active clients, active service types, every location. */
  clients: Client[]
  serviceTypes: ServiceType[]
  locations: Location[]
  breaksEnabled: boolean
  /**
   * Asks which occurrences the save reaches; resolves null when the planner
   * cancels. Only called for a shift that belongs to a series.
   */
  askScope: () => Promise<SeriesScope | null>
  /** After a successful save: the panel reloads segments, leaves edit mode and reports the change. */
  onSaved: () => void
  onCancel: () => void
}

/** The detail panel's edit mode: the form under "Edit shift". */
export function ShiftEditForm({
  shift,
  segments,
  clients,
  serviceTypes,
  locations,
  breaksEnabled,
  askScope,
  onSaved,
  onCancel,
}: ShiftEditFormProps) {
  const clientsEnabled = useFeatureFlags((state) => state.clientsEnabled)
  const [values, setValues] = useState<ShiftFormValues>(() =>
    formFromShift(shift, segments, editingZone(shift.location_id ?? '', locations, zoneForLocation(shift.location_id))),
  )
  const [error, setError] = useState('')
  const [saving, setSaving] = useState(false)
  const change = (patch: Partial<ShiftFormValues>) => setValues((current) => ({ ...current, ...patch }))

  const save = async () => {
    setError('')
    if (values.split) {
      const problem = validateSegments(values.startTime, values.endTime, values.rows)
      if (problem !== null) {
        setError(problem)
        return
      }
    }
    const scope = shift.series_id === null ? 'this_only' : await askScope()
    if (scope === null) return
    setSaving(true)
    try {
      const zone = editingZone(values.locationId, locations, orgTimeZone())
      await updateShift(shift.id, buildShiftUpdate(values, zone, breaksEnabled, scope))
      setSaving(false)
      onSaved()
    } catch (failure) {
      setError(serviceMessage(failure, 'Failed to save shift'))
      setSaving(false)
    }
  }

  return (
    <section className="shift-edit-form" aria-label="Edit shift">
      <h3 className="shift-edit-heading">Edit shift</h3>
      <ShiftFields
        values={values}
        onChange={change}
        clients={clients}
        serviceTypes={serviceTypes}
        locations={locations}
        orgZone={orgTimeZone()}
        clientsEnabled={clientsEnabled}
        breaksEnabled={breaksEnabled}
        splitLabel="Split"
      />
      <div className="field">
        <label htmlFor={`shift-edit-notes-${shift.id}`}>Notes</label>
        <textarea
          id={`shift-edit-notes-${shift.id}`}
          className="input"
          rows={3}
          maxLength={FIELD_LIMITS.notes}
          value={values.notes}
          onChange={(event) => change({ notes: event.target.value })}
        />
      </div>
      {error !== '' && (
        <p className="text-danger small editor-error" role="alert">
          {error}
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
          label="Save"
          busyLabel="Saving…"
          onClick={() => void save()}
        />
      </div>
    </section>
  )
}
