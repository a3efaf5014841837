import { useEffect, useState } from 'react'
import { AddressSearchField } from './AddressSearchField'
import { updateLocation } from './api'
import type { GeocodeResult, Location } from './api'
import { COORDINATES_MESSAGE, coordinatesEdited, coordinateText, parseCoordinatePair } from './coordinates'
import { serviceMessage } from '../shared/serviceMessage'

interface GeofenceRowProps {
  location: Location
  onLocationSaved: (location: Location) => void
}

/**
 * A location's geofence centre: set from an address pick or typed as two
 * coordinates. Every save sends the whole record with the other fields unchanged.
 */
export function GeofenceRow({ location, onLocationSaved }: GeofenceRowProps) {
  const [search, setSearch] = useState('')
  const [latitude, setLatitude] = useState(() => coordinateText(location.latitude))
  const [longitude, setLongitude] = useState(() => coordinateText(location.longitude))
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  // A saved record (from either save) refills the fields with what is stored.
  useEffect(() => {
    setLatitude(coordinateText(location.latitude))
    setLongitude(coordinateText(location.longitude))
  }, [location.latitude, location.longitude])

  const save = async (record: Location): Promise<Location | null> => {
    setError(null)
    try {
      const saved = await updateLocation(record)
      onLocationSaved(saved)
      return saved
    } catch (failure) {
      setError(serviceMessage(failure, 'Failed to save'))
      return null
    }
  }

  const pickAddress = async (result: GeocodeResult) => {
    const saved = await save({
      ...location,
      address: result.address,
      latitude: result.latitude,
      longitude: result.longitude,
    })
    if (saved) setSearch('')
  }

  const saveCoordinates = async () => {
    const input = parseCoordinatePair(latitude, longitude)
    if (input.kind === 'invalid') {
      setError(COORDINATES_MESSAGE)
      return
    }
    const coordinates =
      input.kind === 'set'
        ? { latitude: input.latitude, longitude: input.longitude }
        : { latitude: null, longitude: null }
    setSaving(true)
    const saved = await save({ ...location, ...coordinates })
    setSaving(false)
    // The same numbers typed differently ("51.50") leave the record unchanged; show the stored form.
    if (saved) {
      setLatitude(coordinateText(saved.latitude))
      setLongitude(coordinateText(saved.longitude))
    }
  }

  const edited = coordinatesEdited(location, latitude, longitude)

  return (
    <div className="geofence-row">
      <div className="geofence-fields">
        <span className="geofence-caption text-muted small">Geofence centre</span>
        <div className="geofence-search">
          <AddressSearchField
            value={search}
            onChange={setSearch}
            onPick={pickAddress}
            placeholder={
              location.latitude !== null ? 'Search a new address to move the pin…' : 'Search an address to set the pin…'
            }
          />
        </div>
        <span className="geofence-caption text-muted small">or coordinates</span>
        <div className="geofence-coordinates">
          <input
            className="input geofence-coordinate"
            type="text"
            inputMode="decimal"
            placeholder="Latitude"
            aria-label={`Latitude of ${location.name}`}
            value={latitude}
            onChange={(event) => setLatitude(event.target.value)}
          />
          <input
            className="input geofence-coordinate"
            type="text"
            inputMode="decimal"
            placeholder="Longitude"
            aria-label={`Longitude of ${location.name}`}
            value={longitude}
            onChange={(event) => setLongitude(event.target.value)}
          />
          {edited ? (
            <button type="button" className="button primary" disabled={saving} onClick={saveCoordinates}>
              {saving ? 'Saving…' : 'Save'}
            </button>
          ) : (
            <span className={location.latitude !== null ? 'geofence-status set' : 'geofence-status text-muted small'}>
              {location.latitude !== null ? 'Set' : 'Not set — never geofenced'}
            </span>
          )}
        </div>
      </div>
      {error !== null && <p className="geofence-error text-danger small">{error}</p>}
    </div>
  )
}
