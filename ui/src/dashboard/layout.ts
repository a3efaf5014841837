import { isWidgetType, mayShowWidget, widgetInfo, type WidgetType } from './widgetRegistry'

// A user's dashboard layout: widget placements on the 12-column grid, stored
// by the service with the account. Entries the user may not see stay in the
// layout, so a change of role or a save never loses them.

export interface WidgetPlacement {
  /** Unique within the layout. */
  i: string
  type: WidgetType
  /** Column and row of the top-left cell. */
  x: number
  y: number
  /** Width in columns, height in rows. */
  w: number
  h: number
}

export type Position = Pick<WidgetPlacement, 'i' | 'x' | 'y' | 'w' | 'h'>

const FULL_DEFAULT: readonly WidgetPlacement[] = [
  { i: 'w1', type: 'fin_revenue', x: 0, y: 0, w: 3, h: 3 },
  { i: 'w2', type: 'fin_cost', x: 3, y: 0, w: 3, h: 3 },
  { i: 'w3', type: 'fin_margin', x: 6, y: 0, w: 3, h: 3 },
  { i: 'w4', type: 'sch_total', x: 9, y: 0, w: 3, h: 3 },
  { i: 'w5', type: 'fin_trend', x: 0, y: 3, w: 6, h: 8 },
  { i: 'w6', type: 'sch_staff_hours', x: 6, y: 3, w: 6, h: 8 },
  { i: 'w7', type: 'fin_top_clients', x: 0, y: 11, w: 4, h: 8 },
  { i: 'w8', type: 'sch_by_service', x: 4, y: 11, w: 4, h: 8 },
  { i: 'w9', type: 'sch_upcoming', x: 8, y: 11, w: 4, h: 8 },
]

/** For roles below manager the financial entries are left out; the rest keep their places. */
export function defaultLayout(isManager: boolean): WidgetPlacement[] {
  return FULL_DEFAULT.filter((entry) => mayShowWidget(entry.type, isManager)).map((entry) => ({ ...entry }))
}

const isCell = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 0
const isSpan = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value >= 1

function placementOf(value: unknown): WidgetPlacement | null {
  if (typeof value !== 'object' || value === null) return null
  const { i, type, x, y, w, h } = value as Record<string, unknown>
  if (typeof i !== 'string' || i === '' || !isWidgetType(type)) return null
  if (!isCell(x) || !isCell(y) || !isSpan(w) || !isSpan(h)) return null
  return { i, type, x, y, w, h }
}

/**
 * The layout to show for a `GET /api/dashboard` reply: a non-empty `layout`
 * list without the entries of unknown types (or without a usable place);
 * any other reply gives the default layout.
 */
export function layoutFromReply(reply: unknown, isManager: boolean): WidgetPlacement[] {
  const stored = typeof reply === 'object' && reply !== null ? (reply as { layout?: unknown }).layout : undefined
  if (!Array.isArray(stored) || stored.length === 0) return defaultLayout(isManager)
  const seen = new Set<string>()
  const layout: WidgetPlacement[] = []
  for (const value of stored) {
    const placement = placementOf(value)
    if (placement === null || seen.has(placement.i)) continue
    seen.add(placement.i)
    layout.push(placement)
  }
  return layout
}

export function visiblePlacements(layout: readonly WidgetPlacement[], isManager: boolean): WidgetPlacement[] {
  return layout.filter((entry) => mayShowWidget(entry.type, isManager))
}

/**
 * A new entry at the left edge below every entry, hidden ones included, with
 * the type's default size; its id is the type and the time in milliseconds.
 */
export function appendWidget(layout: readonly WidgetPlacement[], type: WidgetType, nowMs: number): WidgetPlacement[] {
  const info = widgetInfo(type)!
  const bottom = layout.reduce((lowest, entry) => Math.max(lowest, entry.y + entry.h), 0)
  return [...layout, { i: `${type}-${nowMs}`, type, x: 0, y: bottom, w: info.w, h: info.h }]
}

export function removeWidget(layout: readonly WidgetPlacement[], i: string): WidgetPlacement[] {
  return layout.filter((entry) => entry.i !== i)
}

/**
 * Copies the grid's positions into the entries with the same id; entries not
 * on the grid stay as they are. The same array when nothing moved.
 */
export function applyPositions(layout: WidgetPlacement[], positions: readonly Position[]): WidgetPlacement[] {
  const byId = new Map(positions.map((position) => [position.i, position]))
  let changed = false
  const next = layout.map((entry) => {
    const position = byId.get(entry.i)
    if (position === undefined) return entry
    const { x, y, w, h } = position
    if (x === entry.x && y === entry.y && w === entry.w && h === entry.h) return entry
    changed = true
    return { ...entry, x, y, w, h }
  })
  return changed ? next : layout
}
