import { useState } from 'react'
import { useSession } from '../frame/session/sessionStore'
import { AddressSearchField } from './AddressSearchField'
import { createLocation } from './api'
import type { GeocodeResult, Location } from './api'
import { pickedCentreText } from './coordinates'
import { TimeZoneSelect } from './TimeZoneSelect'
import { FIELD_LIMITS } from '../shared/fieldLimits'

interface AddLocationFormProps {
  defaultZone: string
  /** Called after the service created the location; the form is closed by then. */
  onCreated: (location: Location) => Promise<void>
  onClose: () => void
}

interface Centre {
  latitude: number
  longitude: number
}

/**
 * Name, optional address and zone of a new location. A picked address also
 * sets the geofence centre, until the address is typed over. A failed create
 * keeps the form and its input and reports nothing.
 */
export function AddLocationForm({ defaultZone, onCreated, onClose }: AddLocationFormProps) {
  const [name, setName] = useState('')
  const [address, setAddress] = useState('')
  const [centre, setCentre] = useState<Centre | null>(null)
  const [timezone, setTimezone] = useState<string | null>(null)
  const [saving, setSaving] = useState(false)

  const typeAddress = (text: string) => {
    setAddress(text)
    setCentre(null)
  }

  const pickAddress = (result: GeocodeResult) => {
    setAddress(result.address)
    setCentre({ latitude: result.latitude, longitude: result.longitude })
  }

  const save = async () => {
    const trimmedName = name.trim()
    if (trimmedName === '' || saving) return
    const trimmedAddress = address.trim()
    setSaving(true)
    let created: Location
    try {
      created = await createLocation({
        org_id: useSession.getState().orgId ?? '',
        name: trimmedName,
        ...(trimmedAddress !== '' ? { address: trimmedAddress } : {}),
        timezone,
        latitude: centre?.latitude ?? null,
        longitude: centre?.longitude ?? null,
      })
    } catch (error) {
      console.error('Creating the location failed', error)
      setSaving(false)
      return
    }
    onClose()
    await onCreated(created)
  }

  return (
    <div className="add-location-form">
      <input
        className="input"
        type="text"
        maxLength={FIELD_LIMITS.name}
        placeholder="Location name…"
        aria-label="Location name"
        autoFocus
        value={name}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault()
            void save()
          }
        }}
      />
      <AddressSearchField
        value={address}
        onChange={typeAddress}
        onPick={pickAddress}
        placeholder="Search address (optional)"
      />
      {centre !== null && (
        <p className="text-muted small">{pickedCentreText(centre.latitude, centre.longitude)}</p>
      )}
      <TimeZoneSelect
        value={timezone}
        onChange={setTimezone}
        allowInherit
        inheritLabel={`Org default (${defaultZone})`}
        label="Time zone of the new location"
      />
      <div className="add-location-actions">
        <button type="button" className="button primary" disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving…' : 'Save'}
        </button>
        <button type="button" className="button" onClick={onClose}>
          Cancel
        </button>
      </div>
    </div>
  )
}
