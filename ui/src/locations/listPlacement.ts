// Where the floating suggestion list goes, in viewport pixels (position: fixed).

export const LIST_MAX_HEIGHT = 256
export const LIST_GAP = 4

export interface FieldBox {
  top: number
  bottom: number
  left: number
  width: number
}

export interface ListPlacement {
  left: number
  width: number
  maxHeight: number
  /** Set when the list opens downwards. */
  top?: number
  /** Distance from the viewport's bottom edge, set when the list opens upwards. */
  bottom?: number
}

/**
 * 4 px below the field, as wide as it and at most 256 px high; above the
 * field instead when less than 256 px remain below and more room is above.
 */
export function placeList(field: FieldBox, viewportHeight: number): ListPlacement {
  const below = viewportHeight - field.bottom
  const above = field.top
  const base = { left: field.left, width: field.width, maxHeight: LIST_MAX_HEIGHT }
  if (below < LIST_MAX_HEIGHT && above > below) {
    return { ...base, bottom: viewportHeight - field.top + LIST_GAP }
  }
  return { ...base, top: field.bottom + LIST_GAP }
}
