import { useCallback, useMemo, useState } from 'react'
import { usePermissions } from '../frame/permissions'
import { AlertBox } from '../shared/AlertBox'
import { ListSearchField } from '../shared/ListSearchField'
import { serviceMessage } from '../shared/serviceMessage'
import {
  getMissedShiftSummary,
  listLateArrivals,
  listMissedShifts,
  removeMissedShift,
  type LateArrival,
  type MissedShift,
  type MissedShiftSummary,
  type ResolutionFilter,
} from './api'
import {
  DEFAULT_RESOLUTION_FILTER,
  filterMissed,
  missedEmptyText,
  removeFlagQuestion,
  RESOLUTION_FILTERS,
  summaryCounters,
} from './attendanceRules'
import { CounterCards } from './CounterCards'
import { MissedShiftDialog } from './MissedShiftDialog'
import { MissedShiftTable } from './MissedShiftTable'
import { RefreshHeader } from './RefreshHeader'
import { updatedAgo } from './relativeTime'
import { RunningLateBand } from './RunningLateBand'
import { SegmentedSwitch } from './SegmentedSwitch'
import { useNow, usePeriodicLoad } from './usePeriodicLoad'
import '../shared/listFilter.css'
import './attendance.css'

interface Review {
  /** The filter the list was loaded for. */
  resolution: ResolutionFilter
  missed: MissedShift[]
  summary: MissedShiftSummary
  late: LateArrival[]
}

const REMOVE_FALLBACK = "Couldn't remove the missed-shift flag."

/** `/attendance`: missed shifts to review, 90-day outcome counts and who is running late. */
export function AttendancePage() {
  const canReview = usePermissions().canEdit
  const [resolution, setResolution] = useState<ResolutionFilter>(DEFAULT_RESOLUTION_FILTER)
  const [search, setSearch] = useState('')
  const [review, setReview] = useState<Review | null>(null)
  const [open, setOpen] = useState<MissedShift | null>(null)
  const [removeError, setRemoveError] = useState<string | null>(null)

  const fetchReview = useCallback(async (): Promise<Review> => {
    const [missed, summary, late] = await Promise.all([
      listMissedShifts({ resolution }),
      getMissedShiftSummary(),
      listLateArrivals(),
    ])
    return { resolution, missed, summary, late }
  }, [resolution])
  const { loading, loadedAt, reload } = usePeriodicLoad(fetchReview, setReview, 'Attendance')
  const now = useNow(loadedAt)

  // A list loaded for another filter is not shown under this one.
  const listed = review !== null && review.resolution === resolution ? review.missed : null
  const rows = useMemo(() => filterMissed(listed ?? [], search), [listed, search])

  const remove = useCallback(
    async (row: MissedShift) => {
      if (!window.confirm(removeFlagQuestion(row.staff_name))) return
      setRemoveError(null)
      try {
        await removeMissedShift(row.id)
        reload()
      } catch (e) {
        console.error('Missed-shift flag could not be removed', e)
        setRemoveError(serviceMessage(e, REMOVE_FALLBACK))
      }
    },
    [reload],
  )
  const onRemove = useCallback((row: MissedShift) => void remove(row), [remove])
  const onReview = useCallback((row: MissedShift) => setOpen(row), [])

  return (
    <div className="page attendance-page">
      <RefreshHeader
        title="Attendance"
        subtitle={`Missed shifts · updated ${updatedAgo(loadedAt, now)}`}
        loading={loading}
        onRefresh={reload}
      />

      <CounterCards label="Missed-shift counts" counters={summaryCounters(review?.summary ?? null)} />

      <RunningLateBand rows={review?.late ?? []} />

      {removeError !== null && <AlertBox tone="error">{removeError}</AlertBox>}

      <div className="list-filter-bar">
        <ListSearchField value={search} onChange={setSearch} placeholder="Search staff, site or client…" />
        <SegmentedSwitch label="Outcome filter" options={RESOLUTION_FILTERS} value={resolution} onChange={setResolution} />
      </div>

      <MissedShiftTable
        rows={rows}
        emptyText={missedEmptyText(resolution)}
        loading={loading && listed === null}
        now={now}
        canReview={canReview}
        onReview={onReview}
        onRemove={onRemove}
      />

      {open !== null && (
        <MissedShiftDialog
          missed={open}
          onClose={() => setOpen(null)}
          onSaved={() => {
            setOpen(null)
            reload()
          }}
        />
      )}
    </div>
  )
}
