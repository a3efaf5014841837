import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react'
import { ShiftDetailPanel } from '../scheduling/detail/ShiftDetailPanel'
import { TimeGrid } from '../scheduling/timeGrid/TimeGrid'
import type { Shift } from '../scheduling/types'
import { DetailSection } from './StaffDetailPageSection'
import { moveWindow, windowDays, windowLabel, windowRange, windowStartFor } from './staffDetailWeek'
import '../shared/listFilter.css'
import './staffDetail.css'

interface DetailPageLayoutProps {
  /** The side panel's particulars; "This week" is added below them. */
  side: ReactNode
  /** One person's or one client's shifts in `from` … `to` (ISO instants). */
  loadShifts: (from: string, to: string) => Promise<Shift[]>
  subtitleFor: (shift: Shift) => string | null
}

/**
 * The shared body of the staff and client detail pages: the side panel and,
 * beside it, a seven-day time grid that starts today on this computer. Every
 * window change, and every change saved on the grid, reloads the shifts; a
 * failed load keeps the shifts shown before.
 */
export function DetailPageLayout({ side, loadShifts, subtitleFor }: DetailPageLayoutProps) {
  const [start, setStart] = useState(() => windowStartFor(new Date()))
  const [shifts, setShifts] = useState<Shift[]>([])
  const [selected, setSelected] = useState<Shift | null>(null)
  const loadSeq = useRef(0)

  const days = useMemo(() => windowDays(start), [start])

  const reload = useCallback(async () => {
    // Only the latest load may write; an older window's late reply is dropped.
    const seq = ++loadSeq.current
    const { from, to } = windowRange(start)
    try {
      const rows = await loadShifts(from, to)
      if (seq === loadSeq.current) setShifts(rows)
    } catch (e) {
      console.error('Shifts could not be loaded', e)
    }
  }, [start, loadShifts])

  useEffect(() => {
    void reload()
  }, [reload])

  // The summary follows the reloaded record while it is still listed.
  const shown = selected === null ? null : (shifts.find((s) => s.id === selected.id) ?? selected)

  return (
    <div className={shown === null ? 'page detail-page' : 'page detail-page has-side-panel'}>
      <aside className="detail-side">
        {side}
        <DetailSection title="This week">
          <p className="detail-count">
            <strong>{shifts.length}</strong> scheduled shifts
          </p>
        </DetailSection>
      </aside>
      <div className="detail-main">
        <div className="detail-week-header">
          <button
            type="button"
            className="button detail-week-step"
            aria-label="Previous 7 days"
            title="Previous 7 days"
            onClick={() => setStart((s) => moveWindow(s, -1))}
          >
            ‹
          </button>
          <span className="detail-week-label">{windowLabel(start)}</span>
          <button
            type="button"
            className="button detail-week-step"
            aria-label="Next 7 days"
            title="Next 7 days"
            onClick={() => setStart((s) => moveWindow(s, 1))}
          >
            ›
          </button>
          <button type="button" className="button" onClick={() => setStart(windowStartFor(new Date()))}>
            Today
          </button>
        </div>
        <div className="detail-schedule">
          <div className="detail-grid">
            <TimeGrid
              days={days}
              shifts={shifts}
              selectedShiftId={shown?.id ?? null}
              onSelect={setSelected}
              subtitleFor={subtitleFor}
              onUpdated={reload}
            />
          </div>
          {shown !== null && (
            <ShiftDetailPanel shift={shown} onClose={() => setSelected(null)} onUpdated={reload} />
          )}
        </div>
      </div>
    </div>
  )
}
