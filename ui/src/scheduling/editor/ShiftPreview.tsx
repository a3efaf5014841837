import type { ServiceType } from '../../catalog/api'
import type { Client } from '../../clients/api'
import { zoneAbbreviation } from '../../frame/timeZones'
import type { Location } from '../../locations/api'
import { describeRecurrence } from '../recurrence'
import { serviceColor } from './editorOptions'
import { dateTile, previewChips, previewDuration, previewTimes, segmentsHeading } from './previewText'
import { RequiredSkills } from './ServiceTypeField'
import { rowBoundaries } from './segments'
import type { EditorValues } from './shiftForm'

const DEFAULT_BAR_COLOR = '#7367F0'

interface ShiftPreviewProps {
  values: EditorValues
  clients: Client[]
  serviceTypes: ServiceType[]
  locations: Location[]
  clientsEnabled: boolean
  /** The break as it would be sent; null when none. */
  breakMinutes: number | null
  zone: string
}

/** The form's values as the planner will see the shift. */
export function ShiftPreview({ values, clients, serviceTypes, locations, clientsEnabled, breakMinutes, zone }: ShiftPreviewProps) {
  const repeating = values.repeat.freq !== 'none'
  const tile = dateTile(values.date)
  const times = previewTimes(values.startTime, values.endTime)
  const type = serviceTypes.find((t) => t.id === values.serviceTypeId)
  const client = clients.find((c) => c.id === values.clientId)
  const location = locations.find((l) => l.id === values.locationId)
  const boundaries = rowBoundaries(values.startTime, values.endTime, values.rows)
  const barColor = type?.color ?? DEFAULT_BAR_COLOR

  return (
    <aside className="shift-preview" aria-label="Shift preview">
      <h3 className="shift-preview-title">Shift preview</h3>
      <div className="shift-preview-head">
        <div className="shift-preview-tile">
          <span className="small">{tile.weekday}</span>
          <strong>{tile.day}</strong>
          <span className="small">{tile.month}</span>
        </div>
        <div>
          <div>
            {times.text}
            {times.nextDay && <span className="shift-preview-nextday"> +1 day</span>}
          </div>
          <div className="small text-muted">
            {previewDuration(values.startTime, values.endTime, breakMinutes)} {zoneAbbreviation(zone)}
          </div>
        </div>
      </div>
      <div className="shift-preview-chips">
        {previewChips(values.publish, repeating, values.openForPickup).map((chip) => (
          <span key={chip} className="skill-chip">
            {chip}
          </span>
        ))}
      </div>
      <div className="shift-preview-service" style={{ borderLeftColor: barColor }}>
        {values.split ? (
          <>
            <div>{segmentsHeading(values.rows.length)}</div>
            {values.rows.map((row, index) => {
              const rowType = serviceTypes.find((t) => t.id === row.serviceTypeId)
              return (
                <div key={index} className="shift-preview-segment small">
                  <span className="searchable-select-dot" style={{ background: serviceColor(rowType) }} aria-hidden />
                  <span>{rowType?.name ?? '—'}</span>
                  <span className="text-muted">
                    {boundaries[index]}–{boundaries[index + 1]}
                  </span>
                </div>
              )
            })}
          </>
        ) : (
          <>
            <div>{type?.name ?? 'No service type'}</div>
            {type !== undefined && type.required_skills.length > 0 && (
              <RequiredSkills names={type.required_skills} caption="" />
            )}
          </>
        )}
      </div>
      <dl className="shift-preview-details">
        {clientsEnabled && <PreviewLine label="Client">{client?.full_name ?? 'None'}</PreviewLine>}
        <PreviewLine label="Location">
          {location === undefined ? (
            'None'
          ) : (
            <>
              <div>{location.name}</div>
              {location.address && <div className="small text-muted">{location.address}</div>}
            </>
          )}
        </PreviewLine>
        {repeating && <PreviewLine label="Repeats">{describeRecurrence(values.repeat)}</PreviewLine>}
        {repeating && <PreviewLine label="Min. staff">{values.minStaffText}</PreviewLine>}
        {breakMinutes !== null && breakMinutes > 0 && <PreviewLine label="Break">{`${breakMinutes} min`}</PreviewLine>}
        <PreviewLine label="Assigned">Unassigned — add staff after saving</PreviewLine>
        {values.notes.trim() !== '' && (
          <PreviewLine label="Notes">
            <span className="shift-preview-notes">{values.notes}</span>
          </PreviewLine>
        )}
      </dl>
    </aside>
  )
}

function PreviewLine({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="shift-preview-line">
      <dt className="small text-muted">{label}</dt>
      <dd>{children}</dd>
    </div>
  )
}
