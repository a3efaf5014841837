import type { DateRange } from './reportRange'
import { thisMonth, thisWeek } from './reportRange'

interface RangeFieldsProps {
  range: DateRange
  onChange(next: DateRange): void
}

/** "From" and "To" date fields with the "This week" and "This month" links. */
export function RangeFields({ range, onChange }: RangeFieldsProps) {
  return (
    <>
      <label className="report-field">
        <span>From</span>
        <input
          className="input"
          type="date"
          value={range.from}
          onChange={(e) => onChange({ ...range, from: e.target.value })}
        />
      </label>
      <label className="report-field">
        <span>To</span>
        <input className="input" type="date" value={range.to} onChange={(e) => onChange({ ...range, to: e.target.value })} />
      </label>
      <div className="report-presets">
        <button type="button" className="link-button" onClick={() => onChange(thisWeek(new Date()))}>
          This week
        </button>
        <button type="button" className="link-button" onClick={() => onChange(thisMonth(new Date()))}>
          This month
        </button>
      </div>
    </>
  )
}
