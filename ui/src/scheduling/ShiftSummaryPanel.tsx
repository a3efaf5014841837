import { X } from 'lucide-react'
import { useEffect, useState } from 'react'
import { listServiceTypes } from '../catalog/api'
import { listClients } from '../clients/api'
import { zoneForLocation } from '../frame/timeZones'
import { listLocations } from '../locations/api'
import { listStaff } from '../staff/api'
import { listShiftAssignments } from './api'
import { shiftStatusLabel, shiftStatusTone } from './labels'
import { assignedNames, summaryTimeText, UNASSIGNED_TEXT } from './schedulePageSummary'
import type { Shift } from './types'
import './schedulePage.css'

interface ShiftSummaryPanelProps {
  /** The page hands a fresh copy after each load; the panel follows it. */
  shift: Shift
  /**
   * Ids of the staff assigned to it from the page's last load; null when the
   * shift lies outside the loaded days (opened from the list), and the panel
   * reads them itself.
   */
  staffIds: readonly string[] | null
  onClose: () => void
}

/** Names by id; a list that failed to load is simply empty, and its names are left out. */
interface Directory {
  staff: ReadonlyMap<string, string>
  clients: ReadonlyMap<string, string>
  locations: ReadonlyMap<string, string>
  serviceTypes: ReadonlyMap<string, string>
}

const EMPTY: ReadonlyMap<string, string> = new Map()
const EMPTY_DIRECTORY: Directory = { staff: EMPTY, clients: EMPTY, locations: EMPTY, serviceTypes: EMPTY }

function namesOf<Row>(result: PromiseSettledResult<Row[]>, pick: (row: Row) => [string, string]) {
  return result.status === 'fulfilled' ? new Map(result.value.map(pick)) : EMPTY
}

async function loadDirectory(): Promise<Directory> {
  const [staff, clients, locations, serviceTypes] = await Promise.allSettled([
    listStaff(),
    listClients(),
    listLocations(),
    listServiceTypes(),
  ])
  return {
    staff: namesOf(staff, (row) => [row.id, row.full_name]),
    clients: namesOf(clients, (row) => [row.id, row.full_name]),
    locations: namesOf(locations, (row) => [row.id, row.name]),
    serviceTypes: namesOf(serviceTypes, (row) => [row.id, row.name]),
  }
}

/**
 * A read-only look at one shift beside the schedule: when, its status, where
 * and for whom, who is on it, and its notes. Names that cannot be read are
 * left out rather than shown as ids.
 */
export function ShiftSummaryPanel({ shift, staffIds, onClose }: ShiftSummaryPanelProps) {
  const [directory, setDirectory] = useState<Directory | null>(null)

  useEffect(() => {
    let live = true
    void loadDirectory().then((loaded) => {
      if (live) setDirectory(loaded)
    })
    return () => {
      live = false
    }
  }, [])

  const ownStaffIds = useOwnStaffIds(shift.id, staffIds === null)
  const shownStaffIds = staffIds ?? ownStaffIds

  const zone = zoneForLocation(shift.location_id)
  const names = directory ?? EMPTY_DIRECTORY
  const staff = directory === null || shownStaffIds === null ? null : assignedNames(shownStaffIds, names.staff)
  const facts: [string, string | undefined][] = [
    ['Location', shift.location_id === null ? undefined : names.locations.get(shift.location_id)],
    ['Client', shift.client_id === null ? undefined : names.clients.get(shift.client_id)],
    ['Service', shift.service_type_id === null ? undefined : names.serviceTypes.get(shift.service_type_id)],
  ]

  return (
    <aside className="shift-summary" aria-label="Shift summary">
      <header className="shift-summary-head">
        <h2 className="shift-summary-time">{summaryTimeText(shift, zone)}</h2>
        <button type="button" className="icon-button" aria-label="Close" title="Close" onClick={onClose}>
          <X size={16} aria-hidden />
        </button>
      </header>
      <span className={`shift-summary-status ${shiftStatusTone(shift.status)}`}>
        {shiftStatusLabel(shift.status)}
      </span>
      <dl className="shift-summary-facts">
        {facts.map(([label, value]) =>
          value === undefined ? null : (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ),
        )}
        <div>
          <dt>Staff</dt>
          <dd>{shownStaffIds?.length === 0 ? UNASSIGNED_TEXT : staff === null ? '…' : staff.join(', ')}</dd>
        </div>
        {shift.notes !== null && shift.notes !== '' && (
          <div>
            <dt>Notes</dt>
            <dd className="shift-summary-notes">{shift.notes}</dd>
          </div>
        )}
      </dl>
    </aside>
  )
}

/** The shift's staff ids read from the service, only while `wanted`; null until read. */
function useOwnStaffIds(shiftId: string, wanted: boolean): readonly string[] | null {
  const [ids, setIds] = useState<readonly string[] | null>(null)
  useEffect(() => {
    setIds(null)
    if (!wanted) return
    let live = true
    listShiftAssignments(shiftId)
      .then((rows) => {
        if (live) setIds(rows.map((row) => row.staff_id))
      })
      .catch((e: unknown) => console.error('Assignments of shift could not be loaded', shiftId, e))
    return () => {
      live = false
    }
  }, [shiftId, wanted])
  return ids
}
