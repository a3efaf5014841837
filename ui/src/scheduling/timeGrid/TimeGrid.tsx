import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent } from 'react'
import { zoneForLocation } from '../../frame/timeZones'
import { ConfirmDialog } from '../../shared/ConfirmDialog'
import { serviceMessage } from '../../shared/serviceMessage'
import { todayOnDevice } from '../../shared/today'
import { updateShift } from '../api'
import type { SeriesScope, Shift } from '../types'
import { isLocked } from './blockContent'
import { addShiftTitle, UPDATE_FAILED_TEXT, UPDATE_SHIFT_CONFIRM, UPDATE_SHIFT_TITLE, updateShiftMessage } from './confirmText'
import { itemsByDay, shiftWallTimes, type GridItem, type Proposal } from './dayColumns'
import { passedDragThreshold, pointerSlot, proposeSpan, sameSpan, type DragMode, type WallSpan } from './dragMath'
import { DAY_HEIGHT_PX, HOUR_HEIGHT_PX, INITIAL_SCROLL_PX, layoutDay, type Placement } from './layout'
import { SeriesScopeChooser } from '../SeriesScopeChooser'
import { shiftUpdateBody } from './shiftUpdateBody'
import { TimeGridBlock } from './TimeGridBlock'
import { dateWall, formatHour, formatMonthDay, formatWeekday } from './wallTime'
import './timeGrid.css'

interface TimeGridProps {
  /** "yyyy-MM-dd", one column each. */
  days: readonly string[]
  shifts: readonly Shift[]
  selectedShiftId: string | null
  onSelect: (shift: Shift) => void
  /** Offers a new shift on a day: from the day header and a double click on an empty part of its column. */
  onAddShift?: (date: string) => void
  /** A line under the times; none when it returns null or empty text. */
  subtitleFor?: (shift: Shift) => string | null
  /** Awaited after a successful save; the host reloads its shifts. */
  onUpdated: () => void | Promise<void>
}

/** A press on a block, from pointer-down to release or cancel. */
interface Gesture {
  item: GridItem
  mode: DragMode
  pointerId: number
  pressX: number
  pressY: number
  /** Pointer minute minus the block's start minute of day, at the press. */
  grabOffset: number
  /** Past the drag threshold. */
  started: boolean
  /** Past the threshold without being allowed to drag: the release does nothing. */
  refused: boolean
  /** False for locked blocks and while a save runs: the press can only open the shift. */
  canDrag: boolean
  saved: WallSpan
}

/** A dropped change waiting for the planner's answer. */
interface PendingChange {
  shift: Shift
  zone: string
  saved: WallSpan
  proposal: Proposal
}

const HOURS = Array.from({ length: 23 }, (_, index) => index + 1)
const shiftZone = (shift: Shift) => zoneForLocation(shift.location_id)

/**
 * Shifts as blocks on an hour scale, one column per day, each day laid out in
 * its shifts' own zones. Blocks move (also to another day) and resize by
 * dragging; every change is confirmed, then saved with the shift's update call.
 * One save runs at a time and no drag starts while it runs.
 */
export function TimeGrid({ days, shifts, selectedShiftId, onSelect, onAddShift, subtitleFor, onUpdated }: TimeGridProps) {
  const [proposal, setProposal] = useState<Proposal | null>(null)
  const [draggingId, setDraggingId] = useState<string | null>(null)
  const [pending, setPending] = useState<PendingChange | null>(null)
  const [savingId, setSavingId] = useState<string | null>(null)
  const [error, setError] = useState<string | null>(null)

  const scrollBox = useRef<HTMLDivElement>(null)
  const columnsBox = useRef<HTMLDivElement>(null)
  const gesture = useRef<Gesture | null>(null)
  const proposalRef = useRef<Proposal | null>(null)
  const saving = useRef(false)
  // Handlers on the window read the latest props through these.
  const latest = useRef({ days, onSelect })
  latest.current = { days, onSelect }

  useLayoutEffect(() => {
    if (scrollBox.current) scrollBox.current.scrollTop = INITIAL_SCROLL_PX
  }, [])

  const showProposal = useCallback((next: Proposal | null) => {
    proposalRef.current = next
    setProposal(next)
  }, [])

  const columns = useMemo(() => {
    const byDay = itemsByDay(days, shifts, shiftZone, proposal)
    return days.map((day, index) => ({ day, blocks: layoutDay(byDay[index] ?? [], day) }))
  }, [days, shifts, proposal])

  useEffect(() => {
    const onMove = (event: globalThis.PointerEvent) => {
      const g = gesture.current
      if (g === null || event.pointerId !== g.pointerId) return
      if (!g.started) {
        if (g.refused || !passedDragThreshold(event.clientX - g.pressX, event.clientY - g.pressY)) return
        if (!g.canDrag) {
          g.refused = true
          return
        }
        g.started = true
        setDraggingId(g.item.shift.id)
      }
      const box = columnsBox.current?.getBoundingClientRect()
      if (!box) return
      const { days: shown } = latest.current
      const slot = pointerSlot(event.clientX, event.clientY, box, shown.length)
      const span = proposeSpan(g.mode, g.saved, shown[slot.dayIndex] ?? '', slot.minute, g.grabOffset)
      const current = proposalRef.current
      if (current !== null && current.shiftId === g.item.shift.id && sameSpan(current, span)) return
      showProposal({ shiftId: g.item.shift.id, ...span })
    }
    const onUp = (event: globalThis.PointerEvent) => {
      const g = gesture.current
      if (g === null || event.pointerId !== g.pointerId) return
      gesture.current = null
      if (!g.started) {
        // A press on a handle that did not move does nothing.
        if (g.mode === 'move' && !g.refused) latest.current.onSelect(g.item.shift)
        return
      }
      setDraggingId(null)
      const dropped = proposalRef.current
      if (dropped === null || dropped.shiftId !== g.item.shift.id || sameSpan(dropped, g.saved)) {
        showProposal(null)
        return
      }
      setPending({ shift: g.item.shift, zone: g.item.zone, saved: g.saved, proposal: dropped })
    }
    const onCancel = (event: globalThis.PointerEvent) => {
      const g = gesture.current
      if (g === null || event.pointerId !== g.pointerId) return
      gesture.current = null
      if (g.started) {
        setDraggingId(null)
        showProposal(null)
      }
    }
    window.addEventListener('pointermove', onMove)
    window.addEventListener('pointerup', onUp)
    window.addEventListener('pointercancel', onCancel)
    return () => {
      window.removeEventListener('pointermove', onMove)
      window.removeEventListener('pointerup', onUp)
      window.removeEventListener('pointercancel', onCancel)
    }
  }, [showProposal])

  const onPress = useCallback(
    (event: PointerEvent<HTMLElement>, placement: Placement<GridItem>, mode: DragMode) => {
      if (event.button !== 0 || gesture.current !== null) return
      const { item } = placement
      const canDrag = !isLocked(item.shift.status) && !saving.current
      // Handles exist only on unlocked blocks; while a save runs they do nothing.
      if (mode !== 'move' && !canDrag) return
      const box = columnsBox.current?.getBoundingClientRect()
      const minute = box ? pointerSlot(event.clientX, event.clientY, box, 1).minute : placement.startMin
      gesture.current = {
        item,
        mode,
        pointerId: event.pointerId,
        pressX: event.clientX,
        pressY: event.clientY,
        grabOffset: minute - placement.startMin,
        started: false,
        refused: false,
        canDrag,
        saved: shiftWallTimes(item.shift, item.zone),
      }
    },
    [],
  )

  const dropPending = () => {
    setPending(null)
    showProposal(null)
  }

  const save = async (change: PendingChange, scope: SeriesScope) => {
    setPending(null)
    if (saving.current) return
    saving.current = true
    setSavingId(change.shift.id)
    setError(null)
    try {
      await updateShift(change.shift.id, shiftUpdateBody(change.shift, change.proposal, change.zone, scope))
      try {
        await onUpdated()
      } catch (e) {
        console.error('Shifts could not be reloaded after a grid change', e)
      }
    } catch (e) {
      setError(serviceMessage(e, UPDATE_FAILED_TEXT))
    } finally {
      saving.current = false
      setSavingId(null)
      showProposal(null)
    }
  }

  const today = todayOnDevice()
  const gridColumns = `56px repeat(${Math.max(days.length, 1)}, minmax(0, 1fr))`

  return (
    <div className="time-grid">
      {error !== null && (
        <div className="time-grid-error" role="alert">
          <span>{error}</span>
          <button type="button" className="button" onClick={() => setError(null)}>
            Dismiss
          </button>
        </div>
      )}
      <div ref={scrollBox} className={savingId === null ? 'time-grid-scroll' : 'time-grid-scroll busy'} aria-busy={savingId !== null}>
        <div className="time-grid-header" style={{ gridTemplateColumns: gridColumns }}>
          <div />
          {days.map((day) => (
            <DayHeader key={day} day={day} today={day === today} onAddShift={onAddShift} />
          ))}
        </div>
        <div className="time-grid-body" style={{ height: DAY_HEIGHT_PX, gridTemplateColumns: gridColumns }}>
          <div className="time-grid-scale" aria-hidden>
            {HOURS.map((hour) => (
              <span key={hour} className="time-grid-hour" style={{ top: hour * HOUR_HEIGHT_PX }}>
                {formatHour(hour)}
              </span>
            ))}
          </div>
          <div ref={columnsBox} className="time-grid-columns" style={{ gridColumn: `2 / span ${Math.max(days.length, 1)}` }}>
            {columns.map(({ day, blocks }) => (
              <div
                key={day}
                className="time-grid-column"
                data-date={day}
                onDoubleClick={onAddShift ? () => onAddShift(day) : undefined}
              >
                {blocks.map((placement) => {
                  const { shift } = placement.item
                  return (
                    <TimeGridBlock
                      key={shift.id}
                      placement={placement}
                      subtitle={subtitleFor?.(shift) || null}
                      selected={shift.id === selectedShiftId}
                      dragging={shift.id === draggingId}
                      saving={shift.id === savingId}
                      onPress={onPress}
                      onOpen={onSelect}
                    />
                  )
                })}
              </div>
            ))}
          </div>
        </div>
      </div>
      {pending !== null &&
        (pending.shift.series_id !== null ? (
          <SeriesScopeChooser action="edit" onSelect={(scope) => void save(pending, scope)} onCancel={dropPending} />
        ) : (
          <ConfirmDialog
            title={UPDATE_SHIFT_TITLE}
            message={updateShiftMessage(pending.proposal, pending.saved, pending.zone)}
            confirmLabel={UPDATE_SHIFT_CONFIRM}
            onConfirm={() => void save(pending, 'this_only')}
            onCancel={dropPending}
          />
        ))}
    </div>
  )
}

function DayHeader({ day, today, onAddShift }: { day: string; today: boolean; onAddShift?: (date: string) => void }) {
  const wall = dateWall(day)
  const content = (
    <>
      <span className="time-grid-weekday">{formatWeekday(wall)}</span>
      <span className={today ? 'time-grid-daynum today' : 'time-grid-daynum'}>{wall.day}</span>
    </>
  )
  if (!onAddShift) return <div className="time-grid-day-head">{content}</div>
  return (
    <button
      type="button"
      className="time-grid-day-head clickable"
      title={addShiftTitle(formatMonthDay(wall))}
      onClick={() => onAddShift(day)}
    >
      {content}
    </button>
  )
}
