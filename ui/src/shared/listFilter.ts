// The filters of the record lists (staff, clients): a free-text search over a
// few fields, Active/Inactive status chips with at least one always on, and
// optional exact-match selects for an employment type and a skill. Pure
// functions only; the pages memoise their results per load and per filter.

export type StatusKey = 'active' | 'inactive'

export interface ListFilterState {
  /** As typed; matched lower-cased, not trimmed. */
  search: string
  active: boolean
  inactive: boolean
  /** null: "All types". */
  type: string | null
  /** null: "All skills". */
  skill: string | null
}

/** What a list opens with and what "Clear" restores: only "Active" on. */
export const INITIAL_FILTER: ListFilterState = Object.freeze({
  search: '',
  active: true,
  inactive: false,
  type: null,
  skill: null,
})

/** The lower-cased haystack for a record: its non-empty parts joined by single spaces. */
export function searchText(parts: ReadonlyArray<string | null | undefined>): string {
  return parts
    .filter((p): p is string => typeof p === 'string' && p !== '')
    .join(' ')
    .toLowerCase()
}

/**
 * Flips one chip, refusing to turn off the only chip that is on (the same
 * state object comes back, so a store or setState sees no change).
 */
export function toggleStatus(state: ListFilterState, key: StatusKey): ListFilterState {
  const other: StatusKey = key === 'active' ? 'inactive' : 'active'
  if (state[key] && !state[other]) return state
  return { ...state, [key]: !state[key] }
}

/**
 * "Clear" shows whenever anything differs from both statuses with no search,
 * type or skill, which includes the opening state (only "Active").
 */
export function isClearVisible(state: ListFilterState): boolean {
  return state.search !== '' || state.type !== null || state.skill !== null || !(state.active && state.inactive)
}

/** The fields a filter reads from one record. */
export interface FilterView {
  /** Lower-cased, from `searchText`. */
  haystack: string
  active: boolean
  type?: string | null
  skills?: readonly string[]
}

export function matchesFilter(view: FilterView, state: ListFilterState): boolean {
  if (view.active ? !state.active : !state.inactive) return false
  if (state.type !== null && view.type !== state.type) return false
  if (state.skill !== null && !(view.skills ?? []).includes(state.skill)) return false
  return state.search === '' || view.haystack.includes(state.search.toLowerCase())
}

/**
 * Keeps the records whose view matches, in their original order. `views` is
 * parallel to `records` (built once per load, so typing does not rebuild it).
 */
export function filterRecords<T>(records: readonly T[], views: readonly FilterView[], state: ListFilterState): T[] {
  const out: T[] = []
  for (let i = 0; i < records.length; i++) {
    const view = views[i]
    if (view !== undefined && matchesFilter(view, state)) out.push(records[i] as T)
  }
  return out
}

/**
 * The distinct non-empty values in code-unit order, for a select's options.
 * Empty when no record has a value, which hides the select.
 */
export function distinctSorted(values: Iterable<string | null | undefined>): string[] {
  const seen = new Set<string>()
  for (const v of values) if (typeof v === 'string' && v !== '') seen.add(v)
  return [...seen].sort()
}

/** "1 client", "1,234 staff members": the locale's digit grouping, "s" unless exactly one. */
export function countLabel(n: number, noun: string, locale?: string): string {
  return `${n.toLocaleString(locale)} ${noun}${n === 1 ? '' : 's'}`
}
