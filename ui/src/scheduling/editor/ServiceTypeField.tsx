import { useId } from 'react'
import type { ServiceType } from '../../catalog/api'
import { SearchableSelect } from '../../shared/SearchableSelect'
import { serviceTypeOptions } from './editorOptions'
import { SegmentEditor } from './SegmentEditor'
import { rowsForSplit } from './segments'
import type { ShiftFormValues } from './shiftForm'

interface ServiceTypeFieldProps {
  values: ShiftFormValues
  onChange: (patch: Partial<ShiftFormValues>) => void
  /** Active service types. */
  serviceTypes: ServiceType[]
  /** Caption of the split box beside the label. */
  splitLabel: string
}

/**
 * "Service type": one choice, or with the split box ticked the segment editor.
 * The single choice keeps its value while split and is still sent.
 */
export function ServiceTypeField({ values, onChange, serviceTypes, splitLabel }: ServiceTypeFieldProps) {
  const id = useId()
  const chosen = serviceTypes.find((type) => type.id === values.serviceTypeId)
  const toggleSplit = (on: boolean) =>
    onChange(on ? { split: true, rows: rowsForSplit(values.startTime, values.endTime, values.rows) } : { split: false })

  return (
    <div className="field">
      <div className="field-label-row">
        <label htmlFor={id}>Service type</label>
        {serviceTypes.length > 1 && (
          <label className="checkbox-line small">
            <input type="checkbox" checked={values.split} onChange={(event) => toggleSplit(event.target.checked)} />
            {splitLabel}
          </label>
        )}
      </div>
      {values.split ? (
        <>
          <SegmentEditor
            start={values.startTime}
            end={values.endTime}
            rows={values.rows}
            serviceTypes={serviceTypes}
            onChange={(rows) => onChange({ rows })}
          />
          <p className="small text-muted editor-hint">Each segment is billed and paid under its own service type.</p>
        </>
      ) : (
        <>
          <SearchableSelect
            id={id}
            placeholder="No service type"
            options={serviceTypeOptions(serviceTypes)}
            value={values.serviceTypeId}
            onChange={(serviceTypeId) => onChange({ serviceTypeId })}
          />
          {chosen !== undefined && chosen.required_skills.length > 0 && <RequiredSkills names={chosen.required_skills} />}
        </>
      )}
    </div>
  )
}

export function RequiredSkills({ names, caption = 'Required skills:' }: { names: string[]; caption?: string }) {
  return (
    <div className="skill-chips">
      {caption !== '' && <span className="small text-muted">{caption}</span>}
      {names.map((name) => (
        <span key={name} className="skill-chip">
          {name}
        </span>
      ))}
    </div>
  )
}
