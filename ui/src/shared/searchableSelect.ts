import type { ReactNode } from 'react'

// Rules of the searchable drop-down: which options show, where the list
// opens (viewport pixels, position: fixed) and what each key does.

export interface SelectOption {
  value: string
  label: string
  /** Second line under the label; also searched. */
  sublabel?: string
  icon?: ReactNode
  /** A colour dot before the label ("#rrggbb"). */
  color?: string
  /** Right-aligned text. */
  hint?: string
}

/** More options than this show the search field unless the caller decides. */
export const SEARCH_THRESHOLD = 7
export const LIST_GAP = 4
export const EDGE_MARGIN = 8
const LIST_MAX = 320
const ROW_HEIGHT = 40
const SEARCH_HEIGHT = 48
const LIST_PADDING = 16

/** The placeholder becomes a first option with the empty value. */
export function withPlaceholder(options: SelectOption[], placeholder?: string): SelectOption[] {
  return placeholder === undefined ? options : [{ value: '', label: placeholder }, ...options]
}

/** `asked` true or false decides; otherwise only long lists (more than seven options) get a search. */
export function showsSearch(optionCount: number, asked?: boolean): boolean {
  return asked ?? optionCount > SEARCH_THRESHOLD
}

/** Keeps the empty option and every option whose label or second line holds the trimmed text, ignoring case. */
export function filterOptions(options: SelectOption[], search: string): SelectOption[] {
  const needle = search.trim().toLowerCase()
  if (needle === '') return options
  return options.filter(
    (option) =>
      option.value === '' ||
      option.label.toLowerCase().includes(needle) ||
      (option.sublabel ?? '').toLowerCase().includes(needle),
  )
}

export function estimatedListHeight(optionCount: number, withSearch: boolean): number {
  return Math.min(LIST_MAX, ROW_HEIGHT * optionCount + (withSearch ? SEARCH_HEIGHT : 0) + LIST_PADDING)
}

export interface ControlBox {
  top: number
  bottom: number
  left: number
  width: number
}

export interface SelectListPlacement {
  left: number
  width: number
  /** Set when the list opens downwards. */
  top?: number
  /** Distance from the viewport's bottom edge, set when the list opens upwards. */
  bottom?: number
}

/**
 * Below the control with a 4 px gap; above it when the list would come within
 * 8 px of the window's bottom edge and there is room for it above.
 */
export function placeSelectList(control: ControlBox, viewportHeight: number, listHeight: number): SelectListPlacement {
  const base = { left: control.left, width: control.width }
  const reachesBottom = control.bottom + LIST_GAP + listHeight > viewportHeight - EDGE_MARGIN
  const roomAbove = control.top - LIST_GAP >= listHeight
  if (reachesBottom && roomAbove) return { ...base, bottom: viewportHeight - control.top + LIST_GAP }
  return { ...base, top: control.bottom + LIST_GAP }
}

/** The chosen option's index, else the first. */
export function initialHighlight(options: SelectOption[], value: string): number {
  const index = options.findIndex((option) => option.value === value)
  return index < 0 ? 0 : index
}

/** Keys that open the closed control. */
export function opensOnKey(key: string): boolean {
  return key === 'Enter' || key === ' ' || key === 'ArrowDown' || key === 'ArrowUp'
}

export type OpenKeyAction =
  | { kind: 'close' }
  | { kind: 'highlight'; index: number }
  /** `keepFocus` false lets the Tab move focus on after picking. */
  | { kind: 'pick'; index: number; keepFocus: boolean }
  | { kind: 'none' }

/** What a key does while the list is open with `count` visible options and `highlight` marked. */
export function openKeyAction(key: string, highlight: number, count: number): OpenKeyAction {
  const last = count - 1
  switch (key) {
    case 'Escape':
      return { kind: 'close' }
    case 'ArrowDown':
      return count === 0 ? { kind: 'none' } : { kind: 'highlight', index: Math.min(last, highlight + 1) }
    case 'ArrowUp':
      return count === 0 ? { kind: 'none' } : { kind: 'highlight', index: Math.max(0, highlight - 1) }
    case 'Home':
      return count === 0 ? { kind: 'none' } : { kind: 'highlight', index: 0 }
    case 'End':
      return count === 0 ? { kind: 'none' } : { kind: 'highlight', index: last }
    case 'Enter':
      return highlight >= 0 && highlight < count ? { kind: 'pick', index: highlight, keepFocus: true } : { kind: 'none' }
    case 'Tab':
      return highlight >= 0 && highlight < count ? { kind: 'pick', index: highlight, keepFocus: false } : { kind: 'close' }
    default:
      return { kind: 'none' }
  }
}
