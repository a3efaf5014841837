import { format } from 'date-fns'
import { memo, type DragEvent, type MouseEvent } from 'react'
import type { Shift } from '../types'
import type { BoardIndex } from './boardIndex'
import { canDrag } from './dropPlan'
import { WeekBoardCard } from './WeekBoardCard'

/** What a row's cells report to the board; the same functions for every row, so rows stay memoised. */
export interface RowHandlers {
  onSelect: (shift: Shift) => void
  onCardDragStart: (shift: Shift, rowKey: string, event: DragEvent<HTMLElement>) => void
  onDragEnd: () => void
  onCellDragOver: (rowKey: string, dayIndex: number, event: DragEvent<HTMLElement>) => void
  onCellDragLeave: (rowKey: string, dayIndex: number, event: DragEvent<HTMLElement>) => void
  onCellDrop: (rowKey: string, dayIndex: number, event: DragEvent<HTMLElement>) => void
  onAddShift: (day: Date) => void
}

interface WeekBoardRowProps {
  rowKey: string
  title: string
  subtitle: string | null
  /** The "Open shifts" row: pale amber. */
  open: boolean
  /** Every other staff row is grey. */
  striped: boolean
  heightPx: number
  days: readonly Date[]
  index: BoardIndex
  /** The cell a dragged card hovers over, in this row; null when none. */
  hoverDay: number | null
  selectedShiftId: string | null
  savingShiftId: string | null
  clientNames: ReadonlyMap<string, string>
  segmentedShiftIds: ReadonlySet<string>
  handlers: RowHandlers
}

/** A sticky name cell and one drop cell per day. */
export const WeekBoardRow = memo(function WeekBoardRow({
  rowKey,
  title,
  subtitle,
  open,
  striped,
  heightPx,
  days,
  index,
  hoverDay,
  selectedShiftId,
  savingShiftId,
  clientNames,
  segmentedShiftIds,
  handlers,
}: WeekBoardRowProps) {
  const classes = ['week-board-row']
  if (open) classes.push('open')
  else if (striped) classes.push('striped')

  return (
    <div className={classes.join(' ')} style={{ height: heightPx }} data-row={rowKey}>
      <div className="week-board-name" title={subtitle === null ? title : `${title}\n${subtitle}`}>
        <span className="week-board-name-title">{title}</span>
        {subtitle !== null && <span className="week-board-name-subtitle">{subtitle}</span>}
      </div>
      {days.map((day, dayIndex) => {
        const openOnEmpty = (event: MouseEvent<HTMLDivElement>) => {
          if (event.target === event.currentTarget) handlers.onAddShift(day)
        }
        return (
          <div
            key={dayIndex}
            className={hoverDay === dayIndex ? 'week-board-cell drop-target' : 'week-board-cell'}
            data-date={format(day, 'yyyy-MM-dd')}
            onDragOver={(event) => handlers.onCellDragOver(rowKey, dayIndex, event)}
            onDragLeave={(event) => handlers.onCellDragLeave(rowKey, dayIndex, event)}
            onDrop={(event) => handlers.onCellDrop(rowKey, dayIndex, event)}
            onDoubleClick={openOnEmpty}
          >
            {index.cell(rowKey, dayIndex).map((shift) => (
              <WeekBoardCard
                key={shift.id}
                shift={shift}
                rowKey={rowKey}
                clientName={shift.client_id === null ? undefined : clientNames.get(shift.client_id)}
                split={segmentedShiftIds.has(shift.id)}
                selected={shift.id === selectedShiftId}
                saving={shift.id === savingShiftId}
                draggable={canDrag(shift, savingShiftId)}
                onSelect={handlers.onSelect}
                onDragStart={handlers.onCardDragStart}
                onDragEnd={handlers.onDragEnd}
              />
            ))}
          </div>
        )
      })}
    </div>
  )
})
