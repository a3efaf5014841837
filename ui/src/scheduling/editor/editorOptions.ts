import { NULL_SERVICE_COLOR, type ServiceType } from '../../catalog/api'
import type { Client } from '../../clients/api'
import { zoneAbbreviation } from '../../frame/timeZones'
import type { Location } from '../../locations/api'
import type { SelectOption } from '../../shared/searchableSelect'
import { skillCountHint } from './previewText'

// Options of the shift form's drop-downs.

export function serviceColor(type: ServiceType | undefined): string {
  return type?.color ?? NULL_SERVICE_COLOR
}

export function serviceTypeOptions(types: readonly ServiceType[]): SelectOption[] {
  return types.map((type) => {
    const hint = skillCountHint(type.required_skills.length)
    return { value: type.id, label: type.name, color: serviceColor(type), ...(hint === '' ? {} : { hint }) }
  })
}

export function clientOptions(clients: readonly Client[]): SelectOption[] {
  return clients.map((client) => ({
    value: client.id,
    label: client.full_name,
    ...(client.address ? { sublabel: client.address } : {}),
  }))
}

/** The address as second line and the zone's short name (the organisation's when unset) as hint. */
export function locationOptions(locations: readonly Location[], orgZone: string): SelectOption[] {
  return locations.map((location) => ({
    value: location.id,
    label: location.name,
    ...(location.address ? { sublabel: location.address } : {}),
    hint: zoneAbbreviation(location.timezone ?? orgZone),
  }))
}
