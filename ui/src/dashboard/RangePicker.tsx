import { BUCKET_OPTIONS, presetRange, RANGE_PRESETS, type Bucket, type DashboardRange } from './dashboardRange'

interface RangePickerProps {
  range: DashboardRange
  onChange(next: DashboardRange): void
}

/** From → To, the Week / Month / 90d presets and the bucket size. */
export function RangePicker({ range, onChange }: RangePickerProps) {
  return (
    <div className="dashboard-range" role="group" aria-label="Range">
      <input
        className="input"
        type="date"
        aria-label="From"
        value={range.from}
        onChange={(e) => onChange({ ...range, from: e.target.value })}
      />
      <span aria-hidden>→</span>
      <input className="input" type="date" aria-label="To" value={range.to} onChange={(e) => onChange({ ...range, to: e.target.value })} />
      {RANGE_PRESETS.map(({ preset, label }) => (
        <button key={preset} type="button" className="button dashboard-preset" onClick={() => onChange(presetRange(preset, new Date()))}>
          {label}
        </button>
      ))}
      <select
        className="input dashboard-bucket"
        aria-label="Bucket"
        value={range.bucket}
        onChange={(e) => onChange({ ...range, bucket: e.target.value as Bucket })}
      >
        {BUCKET_OPTIONS.map(({ bucket, label }) => (
          <option key={bucket} value={bucket}>
            {label}
          </option>
        ))}
      </select>
    </div>
  )
}
