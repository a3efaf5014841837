import type { JSX } from 'react'
import type { Location } from './api'

export interface LocationsSectionProps {
  locations: Location[]
  defaultZone: string
  /** Replace one location in the tab's list after a PUT reply. */
  onLocationSaved: (location: Location) => void
  /** Reload service types, locations, skills and the default zone. */
  onReload: () => Promise<void>
}

export function LocationsSection({ locations }: LocationsSectionProps): JSX.Element {
  return (
    <section className="locations-section">
      <h3>Locations</h3>
      {locations.length === 0 && <p className="text-muted">No locations yet</p>}
      {locations.map((location) => (
        <div key={location.id}>{location.name}</div>
      ))}
    </section>
  )
}
