import { useVirtualizer } from '@tanstack/react-virtual'
import { format } from 'date-fns'
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type CSSProperties, type DragEvent } from 'react'
import { listClients, type Client } from '../../clients/api'
import { ConfirmDialog } from '../../shared/ConfirmDialog'
import { serviceMessage } from '../../shared/serviceMessage'
import { todayOnDevice } from '../../shared/today'
import { listStaff, type Staff } from '../../staff/api'
import { SeriesScopeChooser } from '../SeriesScopeChooser'
import type { RangeAssignment, SeriesScope, Shift } from '../types'
import { buildBoardIndex, filterStaffRows, NO_STAFF_MATCH, OPEN_ROW, openRowCountText } from './boardIndex'
import { DROP_CONFIRM_LABEL, DROP_CONFIRM_TITLE, DROP_FAILED, dropConfirmationMessage, missingSkillsText } from './dropConfirmation'
import { asksSeriesScope, canDrag, DRAG_TYPE, encodeDragPayload, planDrop, type DropProposal } from './dropPlan'
import { cardLineCount, MIN_ROW_PX, rowHeightPx } from './rowLayout'
import { saveDrop } from './saveDrop'
import { WeekBoardFilterBar } from './WeekBoardFilterBar'
import { WeekBoardRow, type RowHandlers } from './WeekBoardRow'
import './board.css'

interface WeekBoardProps {
  /** Device-local midnights, one column each (seven on the Schedule page). */
  days: readonly Date[]
  shifts: readonly Shift[]
  assignments: readonly RangeAssignment[]
  /** Shifts split into service segments: their cards carry the split mark. */
  segmentedShiftIds: ReadonlySet<string>
  selectedShiftId: string | null
  onSelect: (shift: Shift) => void
  /** From a day header or a double click on the empty part of a cell; the day's device-local midnight. */
  onAddShift: (day: Date) => void
  /** Awaited after every drop save, also a failed one; the host reloads its shifts. */
  onUpdated: () => void | Promise<void>
}

/** Height of the sticky day-header row; matches `.week-board-head` in board.css. */
const HEADER_PX = 48
const OVERSCAN_ROWS = 8
const NO_STAFF: readonly Staff[] = []
const NO_CLIENTS: readonly Client[] = []

type Hover = { row: string; day: number } | null

/**
 * The week by person: an "Open shifts" row, then a row per staff member, one
 * cell per day. Only the rows in view are drawn. Cards move to another day or
 * row by dragging; each drop is confirmed, then saved in order. One save runs
 * at a time and drops are refused while it runs.
 */
export function WeekBoard({
  days,
  shifts,
  assignments,
  segmentedShiftIds,
  selectedShiftId,
  onSelect,
  onAddShift,
  onUpdated,
}: WeekBoardProps) {
  const [staff, setStaff] = useState<readonly Staff[]>(NO_STAFF)
  const [staffLoaded, setStaffLoaded] = useState(false)
  const [clients, setClients] = useState<readonly Client[]>(NO_CLIENTS)
  const [filterText, setFilterText] = useState('')
  const [hideWithoutShifts, setHideWithoutShifts] = useState(false)
  const [hover, setHover] = useState<Hover>(null)
  const [proposal, setProposal] = useState<DropProposal | null>(null)
  const [savingShiftId, setSavingShiftId] = useState<string | null>(null)
  const [error, setError] = useState<string | null>(null)
  const [warning, setWarning] = useState<string | null>(null)
  const savingRef = useRef<string | null>(null)
  const scrollRef = useRef<HTMLDivElement>(null)

  // Names are read fresh every time the board opens.
  useEffect(() => {
    let live = true
    listStaff()
      .then((rows) => live && setStaff(rows))
      .catch((e: unknown) => console.error('Staff could not be loaded for the week board', e))
      .finally(() => live && setStaffLoaded(true))
    listClients()
      .then((rows) => live && setClients(rows))
      .catch((e: unknown) => console.error('Clients could not be loaded for the week board', e))
    return () => {
      live = false
    }
  }, [])

  // A host passing a fresh array of the same days must not rebuild the index.
  const dayStamps = days.map((day) => day.getTime()).join(',')
  const shownDays = useMemo(() => days, [dayStamps])

  // Built once per change of data, never per row or per keystroke.
  const index = useMemo(() => buildBoardIndex(shownDays, shifts, assignments, staff), [shownDays, shifts, assignments, staff])
  const shiftsById = useMemo(() => new Map(shifts.map((shift) => [shift.id, shift])), [shifts])
  const staffNames = useMemo(() => new Map(staff.map((person) => [person.id, person.full_name])), [staff])
  const clientNames = useMemo(() => new Map(clients.map((client) => [client.id, client.full_name])), [clients])

  // Typing stays responsive with thousands of rows: the rows follow a frame later.
  const shownFilter = useDeferredValue(filterText)
  const rows = useMemo(
    () => filterStaffRows(index.staffRows, shownFilter, hideWithoutShifts),
    [index, shownFilter, hideWithoutShifts],
  )
  // Item 0 is the "Open shifts" row, item i the staff row i - 1.
  const heights = useMemo(() => {
    const linesOf = (shift: Shift) =>
      cardLineCount(shift, shift.client_id === null ? undefined : clientNames.get(shift.client_id))
    const heightOf = (rowKey: string) => rowHeightPx(shownDays.map((_, day) => index.cell(rowKey, day)), linesOf)
    return [heightOf(OPEN_ROW), ...rows.map((row) => heightOf(row.key))]
  }, [shownDays, index, rows, clientNames])

  // The virtualiser re-reads sizes only when its key function changes, so this
  // one is renewed with the heights (a client list arriving changes heights, not rows).
  const rowKeyAt = useCallback((item: number) => (item === 0 ? OPEN_ROW : (rows[item - 1]?.key ?? item)), [rows, heights])
  const virtualizer = useVirtualizer({
    count: heights.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (item) => heights[item] ?? MIN_ROW_PX,
    getItemKey: rowKeyAt,
    overscan: OVERSCAN_ROWS,
    scrollMargin: HEADER_PX,
  })

  // Handlers shared by every row read the latest values through this.
  const latest = useRef({ shownDays, shiftsById, onSelect, onAddShift })
  latest.current = { shownDays, shiftsById, onSelect, onAddShift }

  const handlers = useMemo<RowHandlers>(
    () => ({
      onSelect: (shift) => latest.current.onSelect(shift),
      onAddShift: (day) => latest.current.onAddShift(day),
      onCardDragStart: (shift, rowKey, event) => {
        if (!canDrag(shift, savingRef.current)) {
          event.preventDefault()
          return
        }
        event.dataTransfer.setData(DRAG_TYPE, encodeDragPayload({ shiftId: shift.id, fromRow: rowKey }))
        event.dataTransfer.effectAllowed = 'move'
      },
      onDragEnd: () => setHover(null),
      onCellDragOver: (row, day, event) => {
        // Not calling preventDefault refuses the drop: while saving, or for anything not from this board.
        if (savingRef.current !== null || !Array.from(event.dataTransfer.types).includes(DRAG_TYPE)) return
        event.preventDefault()
        event.dataTransfer.dropEffect = 'move'
        setHover((prev) => (prev?.row === row && prev.day === day ? prev : { row, day }))
      },
      onCellDragLeave: (row, day, event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return
        setHover((prev) => (prev?.row === row && prev.day === day ? null : prev))
      },
      onCellDrop: (row, dayIndex, event: DragEvent<HTMLElement>) => {
        event.preventDefault()
        setHover(null)
        const day = latest.current.shownDays[dayIndex]
        if (day === undefined) return
        const payloadText = event.dataTransfer.getData(DRAG_TYPE)
        const next = planDrop({ payloadText, row, day }, latest.current.shiftsById, savingRef.current !== null)
        if (next !== null) setProposal(next)
      },
    }),
    [],
  )

  const save = async (dropped: DropProposal, scope: SeriesScope) => {
    setProposal(null)
    if (savingRef.current !== null) return
    savingRef.current = dropped.shift.id
    setSavingShiftId(dropped.shift.id)
    setError(null)
    setWarning(null)
    try {
      setWarning(missingSkillsText(await saveDrop(dropped, scope)))
    } catch (e) {
      setError(serviceMessage(e, DROP_FAILED))
    }
    // Also after a failure: an earlier call of the drop may have gone through.
    try {
      await onUpdated()
    } catch (e) {
      console.error('Shifts could not be reloaded after a board change', e)
    } finally {
      savingRef.current = null
      setSavingShiftId(null)
    }
  }

  const items = virtualizer.getVirtualItems()
  const totalPx = virtualizer.getTotalSize()
  const firstStart = (items[0]?.start ?? HEADER_PX) - HEADER_PX
  const lastEnd = (items.at(-1)?.end ?? HEADER_PX) - HEADER_PX
  const today = todayOnDevice()
  const bar = error ?? warning

  return (
    <div className="week-board">
      {bar !== null && (
        <div className={error !== null ? 'week-board-bar error' : 'week-board-bar warning'} role={error !== null ? 'alert' : 'status'}>
          <span>{bar}</span>
          <button
            type="button"
            className="button"
            onClick={() => {
              setError(null)
              setWarning(null)
            }}
          >
            Dismiss
          </button>
        </div>
      )}
      <WeekBoardFilterBar
        text={filterText}
        onText={setFilterText}
        hideWithoutShifts={hideWithoutShifts}
        onHideWithoutShifts={setHideWithoutShifts}
      />
      <div
        ref={scrollRef}
        className={savingShiftId === null ? 'week-board-scroll' : 'week-board-scroll busy'}
        aria-busy={savingShiftId !== null}
      >
        <div className="week-board-grid" style={{ '--week-board-days': shownDays.length } as CSSProperties}>
          <div className="week-board-head">
            <div className="week-board-corner" />
            {shownDays.map((day) => (
              <button
                key={day.getTime()}
                type="button"
                className="week-board-day-head"
                title={`Add shift on ${format(day, 'EEE, MMM d')}`}
                onClick={() => onAddShift(day)}
              >
                <span className="week-board-weekday">{format(day, 'EEE')}</span>
                <span className={format(day, 'yyyy-MM-dd') === today ? 'week-board-daynum today' : 'week-board-daynum'}>
                  {day.getDate()}
                </span>
              </button>
            ))}
          </div>
          <div style={{ paddingTop: firstStart, paddingBottom: Math.max(0, totalPx - lastEnd) }}>
            {items.map((item) => {
              const row = item.index === 0 ? undefined : rows[item.index - 1]
              const rowKey = row?.key ?? OPEN_ROW
              return (
                <WeekBoardRow
                  key={rowKey}
                  rowKey={rowKey}
                  title={row ? row.name + (row.inactive ? ' (inactive)' : '') : 'Open shifts'}
                  subtitle={row ? row.employmentType : openRowCountText(index.openCount)}
                  open={row === undefined}
                  striped={item.index % 2 === 0}
                  heightPx={item.size}
                  days={shownDays}
                  index={index}
                  hoverDay={hover?.row === rowKey ? hover.day : null}
                  selectedShiftId={selectedShiftId}
                  savingShiftId={savingShiftId}
                  clientNames={clientNames}
                  segmentedShiftIds={segmentedShiftIds}
                  handlers={handlers}
                />
              )
            })}
          </div>
        </div>
      </div>
      {staffLoaded && rows.length === 0 && <p className="week-board-empty">{NO_STAFF_MATCH}</p>}
      {proposal !== null &&
        (asksSeriesScope(proposal) ? (
          <SeriesScopeChooser action="edit" onSelect={(scope) => void save(proposal, scope)} onCancel={() => setProposal(null)} />
        ) : (
          <ConfirmDialog
            title={DROP_CONFIRM_TITLE}
            message={dropConfirmationMessage(proposal, staffNames)}
            confirmLabel={DROP_CONFIRM_LABEL}
            onConfirm={() => void save(proposal, 'this_only')}
            onCancel={() => setProposal(null)}
          />
        ))}
    </div>
  )
}
