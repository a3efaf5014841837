import { memo, type KeyboardEvent, type PointerEvent } from 'react'
import type { Shift } from '../types'
import { blockStatusLine, blockTone, isLocked, isRecurring, RECURRING_LINE } from './blockContent'
import { blockTimeLine } from './confirmText'
import type { GridItem } from './dayColumns'
import type { DragMode } from './dragMath'
import { horizontalPlacement, type Placement } from './layout'

interface TimeGridBlockProps {
  placement: Placement<GridItem>
  subtitle: string | null
  selected: boolean
  dragging: boolean
  saving: boolean
  /** A primary-button press on the body (`move`) or on an edge handle. */
  onPress: (event: PointerEvent<HTMLElement>, placement: Placement<GridItem>, mode: DragMode) => void
  onOpen: (shift: Shift) => void
}

/** One shift on the grid. Focusable; Enter opens it. Dragging is pointer-only. */
export const TimeGridBlock = memo(function TimeGridBlock({
  placement,
  subtitle,
  selected,
  dragging,
  saving,
  onPress,
  onOpen,
}: TimeGridBlockProps) {
  const { item, column, columns, topPx, heightPx, compact } = placement
  const { shift } = item
  const locked = isLocked(shift.status)
  const statusLine = blockStatusLine(shift.status)
  const classes = ['time-grid-block', `tone-${blockTone(shift.status)}`]
  if (shift.status === 'cancelled') classes.push('cancelled')
  if (selected) classes.push('selected')
  if (dragging) classes.push('dragging')
  if (saving) classes.push('saving')
  if (locked) classes.push('locked')

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault()
      onOpen(shift)
    }
  }
  const pressHandle = (mode: DragMode) => (event: PointerEvent<HTMLElement>) => {
    event.stopPropagation()
    onPress(event, placement, mode)
  }

  return (
    <div
      role="button"
      tabIndex={0}
      className={classes.join(' ')}
      style={{ top: topPx, height: heightPx, ...horizontalPlacement(column, columns) }}
      aria-pressed={selected}
      aria-busy={saving || undefined}
      data-shift-id={shift.id}
      onPointerDown={(event) => onPress(event, placement, 'move')}
      onKeyDown={onKeyDown}
      onDoubleClick={(event) => event.stopPropagation()}
    >
      {!locked && <div className="time-grid-handle top" data-handle="start" onPointerDown={pressHandle('resize-start')} />}
      <div className="time-grid-block-time">{blockTimeLine(item.start, item.end, item.zone)}</div>
      {!compact && (
        <>
          {subtitle && <div className="time-grid-block-line">{subtitle}</div>}
          {statusLine && <div className="time-grid-block-line">{statusLine}</div>}
          {isRecurring(shift) && <div className="time-grid-block-line">{RECURRING_LINE}</div>}
          {shift.notes && <div className="time-grid-block-line muted">{shift.notes}</div>}
        </>
      )}
      {!locked && <div className="time-grid-handle bottom" data-handle="end" onPointerDown={pressHandle('resize-end')} />}
    </div>
  )
})
