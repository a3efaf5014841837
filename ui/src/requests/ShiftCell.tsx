import { MapPin } from 'lucide-react'
import { rowZone, shiftDateText, shiftTimeText } from './requestTexts'

interface ShiftCellProps {
  startAt: string
  endAt: string
  /** The shift's own zone; the organisation's when null. */
  timezone: string | null
  locationName: string | null
  serviceTypeName: string | null
  serviceTypeColor: string | null
}

/** The shift a swap or claim is about, in the shift's own zone. */
export function ShiftCell({ startAt, endAt, timezone, locationName, serviceTypeName, serviceTypeColor }: ShiftCellProps) {
  const zone = rowZone(timezone)
  return (
    <div className="request-shift">
      <div className="request-shift-date">{shiftDateText(startAt, zone)}</div>
      <div className="text-muted small">{shiftTimeText(startAt, endAt, zone)}</div>
      {locationName ? (
        <div className="request-shift-fact small">
          <MapPin size={12} aria-hidden />
          {locationName}
        </div>
      ) : null}
      {serviceTypeName ? (
        <div className="request-shift-fact small">
          <span
            className="request-dot"
            style={serviceTypeColor ? { background: serviceTypeColor } : undefined}
            aria-hidden
          />
          {serviceTypeName}
        </div>
      ) : null}
    </div>
  )
}
