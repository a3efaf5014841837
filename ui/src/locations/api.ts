import { serviceRequest } from '../frame/serviceRequest'

export interface Location {
  id: string
  name: string
  address: string | null
  /** IANA zone; null means the organisation's default zone applies. */
  timezone: string | null
  /** Geofence centre in decimal degrees; both set or both null. */
  latitude: number | null
  longitude: number | null
  active: boolean
}

export interface GeocodeResult {
  label: string
  context?: string
  address: string
  latitude: number
  longitude: number
}

export const listLocations = () => serviceRequest<Location[]>('GET', '/api/locations')

export interface LocationCreate {
  org_id: string
  name: string
  address?: string
  timezone: string | null
  latitude: number | null
  longitude: number | null
}
export const createLocation = (body: LocationCreate) => serviceRequest<Location>('POST', '/api/locations', body)

/** Always the whole record. */
export const updateLocation = (location: Location) =>
  serviceRequest<Location>('PUT', `/api/locations/${encodeURIComponent(location.id)}`, {
    id: location.id,
    name: location.name,
    address: location.address,
    timezone: location.timezone,
    latitude: location.latitude,
    longitude: location.longitude,
    active: location.active,
  })

/** The organisation's default zone, as a bare string. */
export const getDefaultTimeZone = () => serviceRequest<string>('GET', '/api/settings/timezone')
export const setDefaultTimeZone = (timezone: string) => serviceRequest('PUT', '/api/settings/timezone', { timezone })

export const searchAddresses = (text: string, limit = 5) =>
  serviceRequest<GeocodeResult[]>(
    'GET',
    `/api/geocode/search?q=${encodeURIComponent(text)}&limit=${limit}`,
  )
