// Selection of the shift list: single rows, the visible page, and the
// "all matching" flag under which every filtered row counts as selected.
// Sets are never changed in place; each operation returns a new state.

export interface Selection {
  ids: ReadonlySet<string>
  /** Every filtered row counts as selected; `ids` is then ignored. */
  allMatching: boolean
}

export const EMPTY_SELECTION: Selection = Object.freeze({ ids: new Set<string>(), allMatching: false })

/** The ids the bulk actions work on, in the order of the filtered rows. */
export function effectiveIds(selection: Selection, filteredIds: readonly string[]): string[] {
  if (selection.allMatching) return [...filteredIds]
  return filteredIds.filter((id) => selection.ids.has(id))
}

export function isSelected(selection: Selection, id: string): boolean {
  return selection.allMatching || selection.ids.has(id)
}

export type PageCheckState = 'none' | 'some' | 'all'

export function pageCheckState(selection: Selection, pageIds: readonly string[]): PageCheckState {
  const count = pageIds.filter((id) => isSelected(selection, id)).length
  if (count === 0) return 'none'
  return count === pageIds.length ? 'all' : 'some'
}

/**
 * Leaving the all-matching state keeps what was shown as selected: the
 * filtered rows become explicit ids before the change is applied.
 */
function explicit(selection: Selection, filteredIds: readonly string[]): Set<string> {
  return new Set(selection.allMatching ? filteredIds : selection.ids)
}

export function toggleRow(selection: Selection, id: string, filteredIds: readonly string[]): Selection {
  const ids = explicit(selection, filteredIds)
  if (ids.has(id)) ids.delete(id)
  else ids.add(id)
  return { ids, allMatching: false }
}

/** Selects the page's rows, or deselects them when all were selected. */
export function togglePage(selection: Selection, pageIds: readonly string[], filteredIds: readonly string[]): Selection {
  const allOn = pageIds.length > 0 && pageCheckState(selection, pageIds) === 'all'
  const ids = explicit(selection, filteredIds)
  for (const id of pageIds) {
    if (allOn) ids.delete(id)
    else ids.add(id)
  }
  return { ids, allMatching: false }
}

export type SelectAllBand =
  | { kind: 'offer'; onPage: number; matching: number }
  | { kind: 'all'; matching: number }
  | null

/**
 * The band above the table: an offer to select every matching row when the
 * whole page is selected and more rows match than one page holds; the
 * all-selected note once accepted.
 */
export function selectAllBand(selection: Selection, pageIds: readonly string[], matching: number): SelectAllBand {
  if (selection.allMatching) return matching > 0 ? { kind: 'all', matching } : null
  if (pageIds.length === 0 || matching <= pageIds.length) return null
  return pageCheckState(selection, pageIds) === 'all' ? { kind: 'offer', onPage: pageIds.length, matching } : null
}

/** "Select all {n} shifts matching your filters". */
export function selectAllMatching(selection: Selection): Selection {
  return { ids: selection.ids, allMatching: true }
}
