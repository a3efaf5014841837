import { Plus } from 'lucide-react'
import { useEffect, useState } from 'react'
import type { JSX } from 'react'
import { loadOrgTimeZones } from '../frame/timeZones'
import { AddLocationForm } from './AddLocationForm'
import type { Location } from './api'
import { DefaultZonePanel } from './DefaultZonePanel'
import { LocationRow } from './LocationRow'
import './locations.css'

export interface LocationsSectionProps {
  locations: Location[]
  defaultZone: string
  /** Replace one location in the tab's list after a PUT reply. */
  onLocationSaved: (location: Location) => void
  /** Reload service types, locations, skills and the default zone. */
  onReload: () => Promise<void>
}

/**
 * The Locations part of Settings → General: the organisation's default zone,
 * every location's zone and geofence centre, and adding a location. The tab
 * owns the list; this section sends the saves and hands back the replies.
 */
export function LocationsSection({ locations, defaultZone, onLocationSaved, onReload }: LocationsSectionProps): JSX.Element {
  // The default zone as last chosen here; a reload of the tab replaces it.
  const [zone, setZone] = useState(defaultZone)
  useEffect(() => setZone(defaultZone), [defaultZone])
  // The form is remounted each time it opens, so it always starts empty.
  const [adding, setAdding] = useState(false)

  const created = async () => {
    try {
      await onReload()
    } catch (error) {
      console.error('Reloading the General tab failed', error)
    }
    loadOrgTimeZones().catch((error: unknown) => console.error('Reloading time zones failed', error))
  }

  return (
    <section className="locations-section">
      <div className="locations-header">
        <div>
          <h3>Locations</h3>
          <p className="text-muted small">Sites or offices shifts can be assigned to</p>
        </div>
        <button type="button" className="button" onClick={() => setAdding(true)}>
          <Plus size={16} aria-hidden />
          Add location
        </button>
      </div>

      <DefaultZonePanel zone={zone} onZoneChosen={setZone} />

      {locations.length === 0 && !adding && <p className="text-muted locations-empty">No locations yet</p>}
      {locations.length > 0 && (
        <ul className="locations-list">
          {locations.map((location) => (
            <LocationRow key={location.id} location={location} defaultZone={zone} onLocationSaved={onLocationSaved} />
          ))}
        </ul>
      )}

      {adding && <AddLocationForm defaultZone={zone} onCreated={created} onClose={() => setAdding(false)} />}
    </section>
  )
}
