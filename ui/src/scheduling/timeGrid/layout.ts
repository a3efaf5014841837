import type { WallClock } from '../../frame/timeZones'
import { dateMidnightMinutes, MINUTES_PER_DAY, wallMinutes } from './wallTime'

// Vertical scale and side-by-side placement of the blocks of one day column.
// Minutes are counted from the column's midnight on each shift's own wall clock.

export const HOUR_HEIGHT_PX = 48
export const PX_PER_MINUTE = HOUR_HEIGHT_PX / 60
export const DAY_HEIGHT_PX = HOUR_HEIGHT_PX * 24
/** Where the grid is scrolled to when it opens: 7 o'clock. */
export const INITIAL_SCROLL_PX = 7 * HOUR_HEIGHT_PX
export const MIN_BLOCK_PX = 18
/** Lower blocks show only their time line. */
export const COMPACT_BELOW_PX = 34
/** Shortest drawn length, in minutes. */
const MIN_DRAWN_MINUTES = 15

export interface Placement<T> {
  item: T
  startMin: number
  endMin: number
  /** 0-based column inside the block's overlap cluster. */
  column: number
  /** Columns opened by the cluster; the block is 1/columns of the width. */
  columns: number
  topPx: number
  heightPx: number
  compact: boolean
}

/**
 * `items` in order of start, all starting on `date` ("yyyy-MM-dd"). A shift
 * running past midnight is drawn to the bottom of its start day.
 */
export function layoutDay<T extends { start: WallClock; end: WallClock }>(
  items: readonly T[],
  date: string,
): Placement<T>[] {
  const midnight = dateMidnightMinutes(date)
  const placed: Placement<T>[] = []
  let cluster: Placement<T>[] = []
  let clusterEnd = -Infinity
  let columnEnds: number[] = []

  const closeCluster = () => {
    for (const block of cluster) block.columns = columnEnds.length
    cluster = []
    columnEnds = []
    clusterEnd = -Infinity
  }

  for (const item of items) {
    const startMin = clamp(wallMinutes(item.start) - midnight, 0, MINUTES_PER_DAY)
    const endMin = clamp(wallMinutes(item.end) - midnight, startMin + MIN_DRAWN_MINUTES, MINUTES_PER_DAY)
    if (startMin >= clusterEnd) closeCluster()
    let column = columnEnds.findIndex((end) => end <= startMin)
    if (column === -1) {
      column = columnEnds.length
      columnEnds.push(endMin)
    } else {
      columnEnds[column] = endMin
    }
    clusterEnd = Math.max(clusterEnd, endMin)
    const heightPx = Math.max((endMin - startMin) * PX_PER_MINUTE, MIN_BLOCK_PX)
    const block: Placement<T> = {
      item,
      startMin,
      endMin,
      column,
      columns: 1,
      topPx: startMin * PX_PER_MINUTE,
      heightPx,
      compact: heightPx < COMPACT_BELOW_PX,
    }
    cluster.push(block)
    placed.push(block)
  }
  closeCluster()
  return placed
}

/** CSS left and width of a block: its share of the column with 2 px either side. */
export function horizontalPlacement(column: number, columns: number): { left: string; width: string } {
  return {
    left: `calc(${(column / columns) * 100}% + 2px)`,
    width: `calc(${100 / columns}% - 4px)`,
  }
}

/** The lower bound wins when the bounds cross, so a minimum length is always kept. */
export function clamp(value: number, low: number, high: number): number {
  return Math.max(low, Math.min(value, high))
}
