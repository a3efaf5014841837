import { useId } from 'react'
import type { ServiceType } from '../../catalog/api'
import type { Client } from '../../clients/api'
import type { Location } from '../../locations/api'
import { SearchableSelect } from '../../shared/SearchableSelect'
import { clientOptions, locationOptions } from './editorOptions'
import { ServiceTypeField } from './ServiceTypeField'
import type { ShiftFormValues } from './shiftForm'

interface ShiftFieldsProps {
  values: ShiftFormValues
  onChange: (patch: Partial<ShiftFormValues>) => void
  clients: Client[]
  serviceTypes: ServiceType[]
  locations: Location[]
  orgZone: string
  clientsEnabled: boolean
  breaksEnabled: boolean
  splitLabel: string
  /** The "Times are in …" line under the times, when it applies. */
  zoneLine?: string | null
}

/** Client, service type, location, date and times, and break: the fields both shift forms share. */
export function ShiftFields({
  values,
  onChange,
  clients,
  serviceTypes,
  locations,
  orgZone,
  clientsEnabled,
  breaksEnabled,
  splitLabel,
  zoneLine = null,
}: ShiftFieldsProps) {
  const id = useId()
  return (
    <>
      {clientsEnabled && (
        <div className="field">
          <label htmlFor={`${id}-client`}>Client</label>
          <SearchableSelect
            id={`${id}-client`}
            placeholder="No client"
            options={clientOptions(clients)}
            value={values.clientId}
            onChange={(clientId) => onChange({ clientId })}
          />
        </div>
      )}
      <ServiceTypeField values={values} onChange={onChange} serviceTypes={serviceTypes} splitLabel={splitLabel} />
      {locations.length > 0 && (
        <div className="field">
          <label htmlFor={`${id}-location`}>Location</label>
          <SearchableSelect
            id={`${id}-location`}
            placeholder="No location"
            options={locationOptions(locations, orgZone)}
            value={values.locationId}
            onChange={(locationId) => onChange({ locationId })}
          />
        </div>
      )}
      <div className="editor-times">
        <div className="field">
          <label htmlFor={`${id}-date`}>Date</label>
          <input
            id={`${id}-date`}
            className="input"
            type="date"
            value={values.date}
            onChange={(event) => onChange({ date: event.target.value })}
          />
        </div>
        <div className="field">
          <label htmlFor={`${id}-start`}>Start</label>
          <input
            id={`${id}-start`}
            className="input"
            type="time"
            value={values.startTime}
            onChange={(event) => onChange({ startTime: event.target.value })}
          />
        </div>
        <div className="field">
          <label htmlFor={`${id}-end`}>End</label>
          <input
            id={`${id}-end`}
            className="input"
            type="time"
            value={values.endTime}
            onChange={(event) => onChange({ endTime: event.target.value })}
          />
        </div>
      </div>
      {zoneLine !== null && <p className="small text-muted editor-hint">{zoneLine}</p>}
      {breaksEnabled && (
        <div className="field">
          <label htmlFor={`${id}-break`}>Break allowed</label>
          <div className="editor-unit-line">
            <input
              id={`${id}-break`}
              className="input editor-number"
              type="number"
              min={0}
              step={5}
              placeholder="e.g. 30"
              value={values.breakText}
              onChange={(event) => onChange({ breakText: event.target.value })}
            />
            <span className="text-muted">min</span>
          </div>
          <p className="small text-muted editor-hint">Paid break staff may take during this shift. Leave blank for none.</p>
        </div>
      )}
    </>
  )
}
