import { memo, type DragEvent, type KeyboardEvent } from 'react'
import { Split } from 'lucide-react'
import { shiftStatusTone } from '../labels'
import type { Shift } from '../types'
import { cardStatusText, cardTimeText, SPLIT_TITLE } from './cardText'
import { cardHeightPx, cardLineCount } from './rowLayout'

interface WeekBoardCardProps {
  shift: Shift
  /** Row key of the row this card is drawn in; carried by the drag. */
  rowKey: string
  clientName: string | undefined
  split: boolean
  selected: boolean
  /** The shift's drop is being saved: pending look, not draggable. */
  saving: boolean
  draggable: boolean
  onSelect: (shift: Shift) => void
  onDragStart: (shift: Shift, rowKey: string, event: DragEvent<HTMLElement>) => void
  onDragEnd: () => void
}

/** One shift in one row. Focusable; Enter and a click select it. Dragging is pointer-only. */
export const WeekBoardCard = memo(function WeekBoardCard({
  shift,
  rowKey,
  clientName,
  split,
  selected,
  saving,
  draggable,
  onSelect,
  onDragStart,
  onDragEnd,
}: WeekBoardCardProps) {
  const status = cardStatusText(shift.status)
  const classes = ['week-board-card', `tone-${shiftStatusTone(shift.status)}`]
  if (shift.status === 'cancelled') classes.push('cancelled')
  if (selected) classes.push('selected')
  if (saving) classes.push('saving')
  if (!draggable) classes.push('fixed')

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter') return
    event.preventDefault()
    onSelect(shift)
  }

  const timeText = cardTimeText(shift)
  return (
    <div
      role="button"
      tabIndex={0}
      className={classes.join(' ')}
      style={{ height: cardHeightPx(cardLineCount(shift, clientName)) }}
      aria-pressed={selected}
      aria-busy={saving || undefined}
      data-shift-id={shift.id}
      draggable={draggable}
      onClick={() => onSelect(shift)}
      onKeyDown={onKeyDown}
      onDoubleClick={(event) => event.stopPropagation()}
      onDragStart={(event) => onDragStart(shift, rowKey, event)}
      onDragEnd={onDragEnd}
    >
      {/* A narrow column cuts the line; the title keeps it whole on hover. */}
      <div className="week-board-card-line strong" title={timeText}>
        {timeText}
        {split && (
          // An icon, not a character: no common font draws a split sign.
          <span className="week-board-split-mark" role="img" aria-label={SPLIT_TITLE} title={SPLIT_TITLE}>
            <Split size={11} aria-hidden />
          </span>
        )}
      </div>
      {clientName && <div className="week-board-card-line">{clientName}</div>}
      {status !== null && <div className="week-board-card-line">{status}</div>}
    </div>
  )
})
