import { useState } from 'react'
import { loadOrgTimeZones } from '../frame/timeZones'
import { updateLocation } from './api'
import type { Location } from './api'
import { GeofenceRow } from './GeofenceRow'
import { TimeZoneSelect } from './TimeZoneSelect'

interface LocationRowProps {
  location: Location
  defaultZone: string
  onLocationSaved: (location: Location) => void
}

/**
 * One location: its name and address, its own zone (or the organisation's) and
 * its geofence centre. A failed zone change leaves the row as it was.
 */
export function LocationRow({ location, defaultZone, onLocationSaved }: LocationRowProps) {
  // The zone being saved, shown until the reply replaces the row; undefined when idle.
  const [pendingZone, setPendingZone] = useState<string | null | undefined>(undefined)

  const chooseZone = async (timezone: string | null) => {
    setPendingZone(timezone)
    try {
      const saved = await updateLocation({ ...location, timezone })
      onLocationSaved(saved)
    } catch (error) {
      console.error('Saving the location time zone failed', error)
      return
    } finally {
      setPendingZone(undefined)
    }
    // Shifts at this location are shown in its zone; refresh the shared cache.
    loadOrgTimeZones().catch((error: unknown) => console.error('Reloading time zones failed', error))
  }

  return (
    <li className="location-row">
      <div className="location-row-main">
        <div className="location-row-name">
          <div className="location-name">{location.name}</div>
          {location.address && <div className="text-muted small">{location.address}</div>}
        </div>
        <TimeZoneSelect
          value={pendingZone !== undefined ? pendingZone : location.timezone}
          onChange={chooseZone}
          allowInherit
          inheritLabel={`Org default (${defaultZone})`}
          label={`Time zone of ${location.name}`}
        />
      </div>
      <GeofenceRow location={location} onLocationSaved={onLocationSaved} />
    </li>
  )
}
