import { parseISO, startOfDay } from 'date-fns'
import { CircleCheck, Loader2, TriangleAlert } from 'lucide-react'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { aiAvailable } from '../frame/ownCommands'
import { AiScheduleDialog } from '../assistant/AiScheduleDialog'
import { GetStartedPanel } from '../frame/onboarding/GetStartedPanel'
import { getShift, listAssignmentsInRange, listSegmentsInRange, listShifts } from './api'
import { CopyWeekDialog } from './board/CopyWeekDialog'
import { useSeriesJobWatch } from './board/useSeriesJobWatch'
import { WeekBoard } from './board/WeekBoard'
import { ShiftList } from './list/ShiftList'
import { SchedulePageHeader } from './SchedulePageHeader'
import {
  dayKey,
  loadRange,
  referenceDay,
  REFRESH_INTERVAL_MS,
  refreshedSelection,
  segmentedShiftIds,
  seriesNotice,
  stepDate,
  weekDays,
  type ScheduleView,
} from './schedulePageRules'
import { ShiftDetailPanel } from './detail/ShiftDetailPanel'
import { ShiftEditor } from './editor/ShiftEditor'
import { TimeGrid } from './timeGrid/TimeGrid'
import type { RangeAssignment, Shift } from './types'
import './schedulePage.css'

/** The last successful load; a failed load leaves it as it was. */
interface Loaded {
  shifts: Shift[]
  assignments: RangeAssignment[]
  segmentedShiftIds: ReadonlySet<string>
}

const NOTHING_LOADED: Loaded = { shifts: [], assignments: [], segmentedShiftIds: new Set() }

/**
 * `/schedule`: the shifts of a seven-day window as a week board, a one-day
 * time grid or a list. Data reloads on open, when the shown days move, every
 * minute, after every change made here and on every tick of a series job watch.
 */
export function SchedulePage() {
  const [view, setView] = useState<ScheduleView>('board')
  const [weekStart, setWeekStart] = useState(() => startOfDay(new Date()))
  const [shownDay, setShownDay] = useState(() => new Date())
  const [loaded, setLoaded] = useState<Loaded>(NOTHING_LOADED)
  const [selected, setSelected] = useState<Shift | null>(null)
  const [refreshKey, setRefreshKey] = useState(0)
  const [copyOpen, setCopyOpen] = useState(false)
  const [canUseAi, setCanUseAi] = useState(false)
  /** The New shift dialog's default day while it is open. */
  const [editorDay, setEditorDay] = useState<Date | null>(null)
  const [aiOpen, setAiOpen] = useState(false)
  const loadSeq = useRef(0)

  const reference = referenceDay(view, weekStart, shownDay).getTime()

  /** Never rejects: a failure is logged and the shown data stays. */
  const load = useCallback(async () => {
    // Only the latest load may write; an older reply arriving late is dropped.
    const seq = ++loadSeq.current
    const { from, to } = loadRange(new Date(reference))
    try {
      const [shifts, assignments, segments] = await Promise.all([
        listShifts(from, to),
        listAssignmentsInRange(from, to),
        listSegmentsInRange(from, to),
      ])
      if (seq !== loadSeq.current) return
      setLoaded({ shifts, assignments, segmentedShiftIds: segmentedShiftIds(segments) })
      setSelected((current) => refreshedSelection(current, shifts))
    } catch (e) {
      console.error('Schedule could not be loaded', e)
    }
  }, [reference])

  useEffect(() => {
    void load()
    const timer = window.setInterval(() => void load(), REFRESH_INTERVAL_MS)
    return () => window.clearInterval(timer)
  }, [load])

  useEffect(() => {
    let live = true
    void aiAvailable().then((available) => {
      if (live) setCanUseAi(available)
    })
    return () => {
      live = false
    }
  }, [])

  const { state: seriesWatch, watch: watchSeriesJob } = useSeriesJobWatch(() => void load())

  /** After any change made on the page: the list and the get-started panel reload too. */
  const changed = useCallback(async () => {
    setRefreshKey((key) => key + 1)
    await load()
  }, [load])

  const step = (direction: -1 | 1) => {
    if (view === 'day') setShownDay((day) => stepDate('day', day, direction))
    else setWeekStart((start) => stepDate('board', start, direction))
  }

  const today = () => {
    if (view === 'day') setShownDay(new Date())
    else setWeekStart(startOfDay(new Date()))
  }

  const openShiftById = useCallback(
    (id: string) => {
      const known = loaded.shifts.find((shift) => shift.id === id)
      if (known !== undefined) {
        setSelected(known)
        return
      }
      // The list reaches beyond the loaded days.
      getShift(id)
        .then(setSelected)
        .catch((e: unknown) => console.error('Shift could not be loaded', id, e))
    },
    [loaded.shifts],
  )

  const days = useMemo(() => weekDays(weekStart), [weekStart])
  const selectedId = selected?.id ?? null
  const openEditor = useCallback((day: Date) => setEditorDay(day), [])
  const openEditorForDate = useCallback((date: string) => setEditorDay(parseISO(date)), [])

  return (
    <div className={selected === null ? 'page schedule-page' : 'page schedule-page has-side-panel'}>
      <SchedulePageHeader
        view={view}
        onViewChange={setView}
        weekStart={weekStart}
        shownDay={shownDay}
        onStep={step}
        onToday={today}
        onCopyLastWeek={() => setCopyOpen(true)}
        onAiSchedule={canUseAi ? () => setAiOpen(true) : undefined}
        onNewShift={() => openEditor(new Date())}
      />
      <GetStartedPanel refreshKey={refreshKey} onCreateShift={() => openEditor(new Date())} />
      <div className="schedule-body">
        <div className="schedule-view">
          {view === 'board' && (
            <WeekBoard
              days={days}
              shifts={loaded.shifts}
              assignments={loaded.assignments}
              segmentedShiftIds={loaded.segmentedShiftIds}
              selectedShiftId={selectedId}
              onSelect={setSelected}
              onAddShift={openEditor}
              onUpdated={changed}
            />
          )}
          {view === 'day' && (
            <TimeGrid
              days={[dayKey(shownDay)]}
              shifts={loaded.shifts}
              selectedShiftId={selectedId}
              onSelect={setSelected}
              onAddShift={openEditorForDate}
              onUpdated={changed}
            />
          )}
          {view === 'list' && <ShiftList refreshKey={refreshKey} onOpenShift={openShiftById} />}
        </div>
        {selected !== null && (
          <ShiftDetailPanel shift={selected} onClose={() => setSelected(null)} onUpdated={changed} />
        )}
      </div>
      {copyOpen && (
        <CopyWeekDialog
          weekStart={weekStart}
          onCancel={() => setCopyOpen(false)}
          onDone={() => {
            setCopyOpen(false)
            void changed()
          }}
        />
      )}
      {editorDay !== null && (
        <ShiftEditor
          defaultDate={editorDay}
          onCancel={() => setEditorDay(null)}
          onSeriesQueued={watchSeriesJob}
          onSaved={() => {
            setEditorDay(null)
            void changed()
          }}
        />
      )}
      {aiOpen && (
        <AiScheduleDialog
          onCancel={() => setAiOpen(false)}
          onSeriesQueued={watchSeriesJob}
          onCreated={() => {
            setAiOpen(false)
            void changed()
          }}
        />
      )}
      <SeriesJobNotice notice={seriesNotice(seriesWatch)} />
    </div>
  )
}

function SeriesJobNotice({ notice }: { notice: ReturnType<typeof seriesNotice> }) {
  if (notice === null) return null
  const Icon = notice.tone === 'running' ? Loader2 : notice.tone === 'ok' ? CircleCheck : TriangleAlert
  return (
    <div className={`schedule-series-notice ${notice.tone}`} role="status">
      <Icon size={16} className={notice.tone === 'running' ? 'spin' : undefined} aria-hidden />
      {notice.text}
    </div>
  )
}
