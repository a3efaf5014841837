import type { Shift } from '../types'
import { cardStatusText } from './cardText'

// Heights of the week board's rows in pixels, worked out from the cards they
// hold rather than measured, so scrolling thousands of rows never waits for
// layout. The numbers match the card and cell boxes in board.css.

export const CARD_LINE_PX = 16
/** 4 px padding and a 1 px border, top and bottom. */
const CARD_CHROME_PX = 10
export const CARD_GAP_PX = 4
/** Cell padding, top and bottom. */
const CELL_PADDING_PX = 4
/** Room for the row header's two lines. */
export const MIN_ROW_PX = 52

/** Lines of one card: times, then the client's name when known, then the status line. */
export function cardLineCount(shift: Shift, clientName: string | undefined): number {
  return 1 + (clientName ? 1 : 0) + (cardStatusText(shift.status) === null ? 0 : 1)
}

export function cardHeightPx(lines: number): number {
  return lines * CARD_LINE_PX + CARD_CHROME_PX
}

/** The tallest cell of the row, at least `MIN_ROW_PX`. */
export function rowHeightPx(cells: readonly (readonly Shift[])[], linesOf: (shift: Shift) => number): number {
  let tallest = MIN_ROW_PX
  for (const cell of cells) {
    if (cell.length === 0) continue
    let height = 2 * CELL_PADDING_PX + CARD_GAP_PX * (cell.length - 1)
    for (const shift of cell) height += cardHeightPx(linesOf(shift))
    if (height > tallest) tallest = height
  }
  return tallest
}
