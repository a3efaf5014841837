import { ListSearchField } from '../shared/ListSearchField'
import type { ChipOption } from './requestRules'

interface RequestsFilterBarProps<C extends string> {
  search: string
  onSearch(next: string): void
  /** "3 requests", "1 claim": the rows shown. */
  countText: string
  chips: readonly ChipOption<C>[]
  chip: C
  /** Rows per chip, whatever the search. */
  chipCounts: Record<C, number>
  onChip(next: C): void
}

/**
 * The search shared by all tabs, the shown count and the tab's status chips.
 * The first chip is the tab's default: it is blue when selected, any other
 * selected chip dark grey.
 */
export function RequestsFilterBar<C extends string>(props: RequestsFilterBarProps<C>) {
  const { search, onSearch, countText, chips, chip, chipCounts, onChip } = props
  const defaultChip = chips[0]?.id
  return (
    <div className="requests-filter-bar">
      <ListSearchField value={search} onChange={onSearch} placeholder="Search by name, location…" />
      <span className="requests-shown-count text-muted">{countText}</span>
      <div className="requests-chips" role="group" aria-label="Status">
        {chips.map(({ id, label }) => {
          const selected = id === chip
          const tone = selected ? (id === defaultChip ? ' on-default' : ' on-other') : ''
          const count = chipCounts[id]
          return (
            <button
              key={id}
              type="button"
              className={`requests-chip${tone}`}
              aria-pressed={selected}
              onClick={() => onChip(id)}
            >
              {label}
              {count > 0 && <span className="requests-chip-count">{count}</span>}
            </button>
          )
        })}
      </div>
    </div>
  )
}
