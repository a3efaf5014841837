import { useCallback, useEffect, useRef, useState } from 'react'
import { listServiceTypes, type ServiceType } from '../../catalog/api'
import { listClients, type Client } from '../../clients/api'
import { listLocations, type Location } from '../../locations/api'
import { listRecommendations, listShiftAssignments, listShiftClockEvents, listShiftSegments } from '../api'
import type { ShiftAssignment, ShiftSegment, StaffRecommendation } from '../types'
import { listPendingClaims, type ShiftClaim } from './claimsApi'
import type { ClockEvent } from './clockApi'
import { fetchBreakSetting } from '../editor/editorApi'

// The lists the detail panel reads for one shift. Each load is on its own: a
// failure is logged and leaves that list empty (or as it was on a reload).
// The owner mounts a fresh instance per shift, so nothing here follows a
// change of `shiftId`.

export interface PanelData {
  assignments: ShiftAssignment[]
  segments: ShiftSegment[]
  events: ClockEvent[]
  claims: ShiftClaim[]
  recommendations: StaffRecommendation[]
  recommendationsLoading: boolean
  clients: Client[]
  serviceTypes: ServiceType[]
  locations: Location[]
  breaksEnabled: boolean
  reloadAssignments: () => Promise<void>
  reloadSegments: () => Promise<void>
  reloadEvents: () => Promise<void>
  reloadClaims: () => Promise<void>
  reloadRecommendations: () => Promise<void>
}

/** `key` names everything `load` depends on; a new key makes a new reload. */
function useList<Row>(load: () => Promise<Row[]>, what: string, shiftId: string, key: string = shiftId) {
  const [rows, setRows] = useState<Row[]>([])
  const latest = useRef(load)
  latest.current = load
  const reload = useCallback(async () => {
    try {
      setRows(await latest.current())
    } catch (error) {
      console.error(`${what} of shift could not be loaded`, shiftId, error)
    }
  }, [shiftId, what, key])
  return [rows, reload] as const
}

export function usePanelData(shiftId: string, canViewRequests: boolean): PanelData {
  const [assignments, reloadAssignments] = useList(() => listShiftAssignments(shiftId), 'Assignments', shiftId)
  const [segments, reloadSegments] = useList(() => listShiftSegments(shiftId), 'Segments', shiftId)
  const [events, reloadEvents] = useList(() => listShiftClockEvents<ClockEvent>(shiftId), 'Clock events', shiftId)
  const [claims, reloadClaims] = useList(
    async () =>
      canViewRequests ? (await listPendingClaims()).filter((claim) => claim.shift_id === shiftId) : [],
    'Pending claims',
    shiftId,
    `${shiftId}:${canViewRequests}`,
  )
  const [recommendations, setRecommendations] = useState<StaffRecommendation[]>([])
  const [recommendationsLoading, setRecommendationsLoading] = useState(true)
  const [clients, setClients] = useState<Client[]>([])
  const [serviceTypes, setServiceTypes] = useState<ServiceType[]>([])
  const [locations, setLocations] = useState<Location[]>([])
  const [breaksEnabled, setBreaksEnabled] = useState(false)

  const reloadRecommendations = useCallback(async () => {
    try {
      setRecommendations(await listRecommendations(shiftId))
    } catch (error) {
      console.error('Recommendations of shift could not be loaded', shiftId, error)
    }
  }, [shiftId])

  useEffect(() => {
    let live = true
    const keep =
      <Row,>(set: (value: Row) => void) =>
      (value: Row) => {
        if (live) set(value)
      }
    const log = (what: string) => (error: unknown) => console.error(`${what} could not be loaded`, error)
    void reloadAssignments()
    void reloadSegments()
    void reloadEvents()
    void reloadClaims()
    void reloadRecommendations().finally(() => {
      if (live) setRecommendationsLoading(false)
    })
    listClients()
      .then((rows) => rows.filter((row) => row.active))
      .then(keep(setClients))
      .catch(log('Clients'))
    listServiceTypes()
      .then((rows) => rows.filter((row) => row.active))
      .then(keep(setServiceTypes))
      .catch(log('Service types'))
    listLocations().then(keep(setLocations)).catch(log('Locations'))
    fetchBreakSetting()
      .then((settings) => settings.breaks_enabled === true)
      .then(keep(setBreaksEnabled))
      .catch(log('Work settings'))
    return () => {
      live = false
    }
  }, [reloadAssignments, reloadSegments, reloadEvents, reloadClaims, reloadRecommendations])

  return {
    assignments,
    segments,
    events,
    claims,
    recommendations,
    recommendationsLoading,
    clients,
    serviceTypes,
    locations,
    breaksEnabled,
    reloadAssignments,
    reloadSegments,
    reloadEvents,
    reloadClaims,
    reloadRecommendations,
  }
}
