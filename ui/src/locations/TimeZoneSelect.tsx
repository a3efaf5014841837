import { memo } from 'react'
import { ZONES, zoneLabel } from './zoneOptions'

// The zone list is long (hundreds of names); its option elements are built
// once per module and shared by every picker on the page.
const ZONE_OPTIONS = ZONES.map((zone) => (
  <option key={zone} value={zone}>
    {zoneLabel(zone)}
  </option>
))
const ZONE_SET = new Set(ZONES)

/** The select's value for the inherit entry; no zone name is empty. */
const INHERIT = ''

export interface TimeZoneSelectProps {
  /** IANA zone name; null selects the inherit entry. */
  value: string | null
  onChange: (zone: string | null) => void
  allowInherit?: boolean
  inheritLabel?: string
  disabled?: boolean
  id?: string
  /** Accessible name, when no <label> points at `id`. */
  label?: string
}

export const TimeZoneSelect = memo(function TimeZoneSelect({
  value,
  onChange,
  allowInherit = false,
  inheritLabel = 'Inherit org default',
  disabled,
  id,
  label,
}: TimeZoneSelectProps) {
  // A stored zone the platform does not list (the platform's list usually
  // omits "UTC") is still offered, so the picker shows what is saved.
  const unlisted = value !== null && value !== '' && !ZONE_SET.has(value)
  return (
    <select
      id={id}
      className="input timezone-select"
      value={value ?? INHERIT}
      disabled={disabled}
      aria-label={label}
      onChange={(event) => onChange(event.target.value === INHERIT ? null : event.target.value)}
    >
      {allowInherit && <option value={INHERIT}>{inheritLabel}</option>}
      {unlisted && <option value={value}>{zoneLabel(value)}</option>}
      {ZONE_OPTIONS}
    </select>
  )
})
