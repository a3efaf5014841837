import { Plus, X } from 'lucide-react'
import type { ServiceType } from '../../catalog/api'
import { SearchableSelect } from '../../shared/SearchableSelect'
import { serviceTypeOptions } from './editorOptions'
import { MAX_SEGMENTS, MIN_SEGMENTS, addSegmentRow, removeSegmentRow, rowBoundaries, type SegmentRow } from './segments'

interface SegmentEditorProps {
  /** Shift start and end, "HH:mm". */
  start: string
  end: string
  rows: SegmentRow[]
  /** Active service types. */
  serviceTypes: ServiceType[]
  onChange: (rows: SegmentRow[]) => void
}

/** One line per segment: its service, its start and its end (the shift's end on the last line). */
export function SegmentEditor({ start, end, rows, serviceTypes, onChange }: SegmentEditorProps) {
  const boundaries = rowBoundaries(start, end, rows)
  const options = serviceTypeOptions(serviceTypes)
  const change = (index: number, row: Partial<SegmentRow>) =>
    onChange(rows.map((current, i) => (i === index ? { ...current, ...row } : current)))

  return (
    <div className="segment-editor">
      {rows.map((row, index) => {
        const last = index === rows.length - 1
        return (
          <div className="segment-row" key={index}>
            <div className="segment-service">
              <SearchableSelect
                compact
                ariaLabel={`Segment ${index + 1} service`}
                placeholder="Service"
                options={options}
                value={row.serviceTypeId}
                onChange={(serviceTypeId) => change(index, { serviceTypeId })}
              />
            </div>
            <span className="segment-time">{boundaries[index]}</span>
            <span aria-hidden>–</span>
            {last ? (
              <span className="segment-time">{end}</span>
            ) : (
              <input
                className="input segment-end"
                type="time"
                aria-label={`Segment ${index + 1} end`}
                value={row.endTime}
                onChange={(event) => change(index, { endTime: event.target.value })}
              />
            )}
            <button
              type="button"
              className="icon-button"
              title="Remove segment"
              aria-label="Remove segment"
              disabled={rows.length <= MIN_SEGMENTS}
              onClick={() => onChange(removeSegmentRow(rows, index))}
            >
              <X size={14} aria-hidden />
            </button>
          </div>
        )
      })}
      <button
        type="button"
        className="link-button segment-add"
        disabled={rows.length >= MAX_SEGMENTS}
        onClick={() => onChange(addSegmentRow(start, end, rows))}
      >
        <Plus size={14} aria-hidden /> Add segment
      </button>
    </div>
  )
}
