import { useEffect, useState } from 'react'
import { listServiceTypes, type ServiceType } from '../../catalog/api'
import { listClients, type Client } from '../../clients/api'
import { getDefaultTimeZone, listLocations, type Location } from '../../locations/api'
import { fetchBreakSetting } from './editorApi'

export interface ShiftFormLists {
  /** Active clients only. */
  clients: Client[]
  /** Active service types only. */
  serviceTypes: ServiceType[]
  /** Every location. */
  locations: Location[]
  /** "UTC" until the organisation's zone arrives. */
  orgZone: string
  breaksEnabled: boolean
}

const EMPTY: ShiftFormLists = { clients: [], serviceTypes: [], locations: [], orgZone: 'UTC', breaksEnabled: false }

/** Loads the "New shift" lists once; each failed read is logged and leaves its part empty. */
export function useShiftFormLists(): ShiftFormLists {
  const [lists, setLists] = useState<ShiftFormLists>(EMPTY)
  useEffect(() => {
    let live = true
    const load = <T,>(what: string, read: () => Promise<T>, apply: (value: T) => Partial<ShiftFormLists>) => {
      read().then(
        (value) => {
          if (live) setLists((current) => ({ ...current, ...apply(value) }))
        },
        (error: unknown) => console.error(`Shift editor: ${what} could not be loaded`, error),
      )
    }
    load('clients', listClients, (clients) => ({ clients: clients.filter((c) => c.active) }))
    load('service types', listServiceTypes, (types) => ({ serviceTypes: types.filter((t) => t.active) }))
    load('locations', listLocations, (locations) => ({ locations }))
    load('time zone', getDefaultTimeZone, (zone) => (zone ? { orgZone: zone } : {}))
    load('work settings', fetchBreakSetting, (settings) => ({ breaksEnabled: settings.breaks_enabled === true }))
    return () => {
      live = false
    }
  }, [])
  return lists
}
