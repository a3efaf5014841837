import { useCallback, useMemo, useState } from 'react'
import { usePermissions } from '../frame/permissions'
import { useSession } from '../frame/session/sessionStore'
import type { Location } from '../locations/api'
import { AlertBox } from '../shared/AlertBox'
import { ListSearchField } from '../shared/ListSearchField'
import { serviceMessage } from '../shared/serviceMessage'
import { clockInByHand, clockOutByHand, listActiveLocations, listWhosIn, type WhosInEntry } from './api'
import { CounterCards } from './CounterCards'
import { RefreshHeader } from './RefreshHeader'
import { updatedAgo } from './relativeTime'
import { SegmentedSwitch } from './SegmentedSwitch'
import { useNow, usePeriodicLoad } from './usePeriodicLoad'
import {
  filterWhosIn,
  INITIAL_WHOS_IN_FILTER,
  manualClockBody,
  PRESENCE_FILTERS,
  presenceCounts,
  whosInEmptyText,
  type WhosInFilter,
} from './whosInRules'
import { WhosInTable } from './WhosInTable'
import '../shared/listFilter.css'
import './attendance.css'

interface Board {
  rows: WhosInEntry[]
  locations: Location[]
}

const EMPTY_BOARD: Board = { rows: [], locations: [] }

const fetchBoard = async (): Promise<Board> => {
  const [rows, locations] = await Promise.all([listWhosIn(), listActiveLocations()])
  return { rows, locations }
}

const CLOCK_FALLBACK = "Couldn't record the clock event."

/** `/whos-in`: every active staff member's presence, live. */
export function WhosInPage() {
  const canClock = usePermissions().canManageStaff
  const orgId = useSession((s) => s.orgId)
  const [board, setBoard] = useState<Board>(EMPTY_BOARD)
  const [filter, setFilter] = useState<WhosInFilter>(INITIAL_WHOS_IN_FILTER)
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set())
  const [clockError, setClockError] = useState<string | null>(null)

  const { loading, loadedAt, reload } = usePeriodicLoad(fetchBoard, setBoard, "Who's in")
  const now = useNow(loadedAt)

  const counts = presenceCounts(board.rows)
  const rows = useMemo(() => filterWhosIn(board.rows, filter), [board.rows, filter])

  const clock = useCallback(
    async (row: WhosInEntry) => {
      setClockError(null)
      setBusy((ids) => new Set(ids).add(row.staff_id))
      try {
        const body = manualClockBody(row, orgId ?? '')
        await (row.is_clocked_in ? clockOutByHand(body) : clockInByHand(body))
        reload()
      } catch (e) {
        console.error('Manual clock call failed', e)
        setClockError(serviceMessage(e, CLOCK_FALLBACK))
      } finally {
        setBusy((ids) => {
          const next = new Set(ids)
          next.delete(row.staff_id)
          return next
        })
      }
    },
    [orgId, reload],
  )
  const onClock = useCallback((row: WhosInEntry) => void clock(row), [clock])

  return (
    <div className="page attendance-page">
      <RefreshHeader title="Who's In" subtitle={`Updated ${updatedAgo(loadedAt, now)}`} loading={loading} onRefresh={reload} />

      <CounterCards
        label="Presence counts"
        counters={[
          { label: 'On site', value: counts.onSite, tone: 'green' },
          { label: 'Not in', value: counts.notIn, tone: 'grey' },
          { label: 'Total staff', value: counts.total },
        ]}
      />

      {clockError !== null && <AlertBox tone="error">{clockError}</AlertBox>}

      <div className="list-filter-bar">
        <ListSearchField
          value={filter.search}
          onChange={(search) => setFilter((f) => ({ ...f, search }))}
          placeholder="Search staff…"
        />
        {board.locations.length > 0 && (
          <select
            className="input list-filter-select"
            aria-label="Location"
            value={filter.locationName ?? ''}
            onChange={(e) => {
              const locationName = e.target.value === '' ? null : e.target.value
              setFilter((f) => ({ ...f, locationName }))
            }}
          >
            <option value="">All locations</option>
            {board.locations.map((location) => (
              <option key={location.id} value={location.name}>
                {location.name}
              </option>
            ))}
          </select>
        )}
        <SegmentedSwitch
          label="Presence"
          options={PRESENCE_FILTERS}
          value={filter.presence}
          onChange={(presence) => setFilter((f) => ({ ...f, presence }))}
        />
      </div>

      <WhosInTable
        rows={rows}
        emptyText={whosInEmptyText(filter)}
        loading={loading && loadedAt === null}
        now={now}
        canClock={canClock}
        busy={busy}
        onClock={onClock}
      />
    </div>
  )
}
