import { X } from 'lucide-react'
import { useMemo, type Ref } from 'react'
import ReactGridLayout, { getCompactor, useContainerWidth, type Layout } from 'react-grid-layout'
import { gridBounds, minMaxSize } from 'react-grid-layout/core'
import 'react-grid-layout/css/styles.css'
import type { Position, WidgetPlacement } from './layout'
import { widgetInfo } from './widgetRegistry'
import type { WidgetProps } from './widgetProps'
import { WidgetBody } from './widgets/WidgetBody'

// The board: 12 columns, rows 30 px high, 12 px between cells and around the
// edge. Items stay where they are put and may overlap; moves and resizes stay
// inside the 12 columns and above row 0, and never below a type's minimum
// size. Positions are reported once, when a gesture ends.

const GRID_CONFIG = { cols: 12, rowHeight: 30, margin: [12, 12] as const, containerPadding: [12, 12] as const }
const FREE_PLACEMENT = getCompactor(null, true)
const CONSTRAINTS = [gridBounds, minMaxSize]
/** A press on the header moves the widget, unless it lands on a control. */
const DRAG_HANDLE = '.widget-drag-handle'
const NOT_A_DRAG = 'button, a, input, select'

interface DashboardGridProps extends Omit<WidgetProps, 'dataKey'> {
  placements: readonly WidgetPlacement[]
  editing: boolean
  onPositions(positions: Position[]): void
  onRemove(i: string): void
}

const resizeHandle = (_axis: unknown, ref: Ref<HTMLElement>) => (
  <span ref={ref as Ref<HTMLSpanElement>} className="react-resizable-handle react-resizable-handle-se widget-resize" title="Resize" />
)

export default function DashboardGrid({ placements, editing, onPositions, onRemove, range, instants }: DashboardGridProps) {
  const { width, containerRef, mounted } = useContainerWidth({ measureBeforeMount: true })
  const layout: Layout = useMemo(
    () =>
      placements.map((entry) => {
        const info = widgetInfo(entry.type)!
        return { i: entry.i, x: entry.x, y: entry.y, w: entry.w, h: entry.h, minW: info.minW, minH: info.minH }
      }),
    [placements],
  )
  const dataKey = `${instants?.from ?? ''}|${instants?.to ?? ''}|${range.bucket}`
  const report = (next: Layout) => onPositions(next.map(({ i, x, y, w, h }) => ({ i, x, y, w, h })))

  return (
    <div ref={containerRef} className={editing ? 'dashboard-grid editing' : 'dashboard-grid'}>
      {mounted && (
        <ReactGridLayout
          width={width}
          layout={layout}
          gridConfig={GRID_CONFIG}
          compactor={FREE_PLACEMENT}
          constraints={CONSTRAINTS}
          dragConfig={{ enabled: editing, handle: DRAG_HANDLE, cancel: NOT_A_DRAG }}
          resizeConfig={{ enabled: editing, handles: ['se'], handleComponent: resizeHandle }}
          onDragStop={report}
          onResizeStop={report}
        >
          {placements.map((entry) => (
            <div key={entry.i} className="widget-frame" data-widget-type={entry.type} data-widget-i={entry.i}>
              <div className="widget-header widget-drag-handle">
                <h2 className="widget-title cell-ellipsis">{widgetInfo(entry.type)!.title}</h2>
                {editing && (
                  <button
                    type="button"
                    className="icon-button widget-remove"
                    title="Remove widget"
                    aria-label="Remove widget"
                    onClick={() => onRemove(entry.i)}
                  >
                    <X size={16} aria-hidden />
                  </button>
                )}
              </div>
              <div className="widget-body">
                <WidgetBody type={entry.type} range={range} instants={instants} dataKey={dataKey} />
              </div>
            </div>
          ))}
        </ReactGridLayout>
      )}
    </div>
  )
}
