import { MapPin } from 'lucide-react'

interface ShiftPlaceProps {
  locationName: string | null
  address?: string | null
  clientName: string | null
  serviceName: string | null
}

/** Where and for whom: location (with address), client and service, each when known. */
export function ShiftPlace({ locationName, address, clientName, serviceName }: ShiftPlaceProps) {
  const details = [clientName, serviceName].filter((t): t is string => t !== null && t !== '')
  return (
    <>
      {locationName !== null && (
        <p className="sa-place">
          <MapPin size={16} aria-hidden />
          <span>
            {locationName}
            {address ? <span className="sa-muted"> · {address}</span> : null}
          </span>
        </p>
      )}
      {details.length > 0 && <p className="sa-muted">{details.join(' · ')}</p>}
    </>
  )
}
