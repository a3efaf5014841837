import { memo } from 'react'
import { INITIAL_FILTER, isClearVisible, toggleStatus, type ListFilterState, type StatusKey } from './listFilter'
import { ListSearchField } from './ListSearchField'
import './listFilter.css'

interface ListFilterBarProps {
  state: ListFilterState
  onChange(next: ListFilterState): void
  /** e.g. "Search staff…". */
  placeholder: string
  /** The count text at the right, e.g. "12 staff members". */
  count: string
  /** Options of the type select; the select is hidden when empty or absent. */
  typeOptions?: readonly string[]
  /** Options of the skill select; the select is hidden when empty or absent. */
  skillOptions?: readonly string[]
}

const STATUS_CHIPS: ReadonlyArray<{ key: StatusKey; label: string }> = [
  { key: 'active', label: 'Active' },
  { key: 'inactive', label: 'Inactive' },
]

/** Search, status chips, the optional type and skill selects, "Clear" and the count. */
export const ListFilterBar = memo(function ListFilterBar({
  state,
  onChange,
  placeholder,
  count,
  typeOptions,
  skillOptions,
}: ListFilterBarProps) {
  return (
    <div className="list-filter-bar">
      <ListSearchField value={state.search} onChange={(search) => onChange({ ...state, search })} placeholder={placeholder} />

      <div className="list-filter-chips" role="group" aria-label="Status">
        {STATUS_CHIPS.map(({ key, label }) => (
          <button
            key={key}
            type="button"
            className={state[key] ? 'list-filter-chip on' : 'list-filter-chip'}
            aria-pressed={state[key]}
            onClick={() => onChange(toggleStatus(state, key))}
          >
            {label}
          </button>
        ))}
      </div>

      {typeOptions !== undefined && typeOptions.length > 0 && (
        <select
          className="input list-filter-select"
          aria-label="Type"
          value={state.type ?? ''}
          onChange={(e) => onChange({ ...state, type: e.target.value === '' ? null : e.target.value })}
        >
          <option value="">All types</option>
          {typeOptions.map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
      )}

      {skillOptions !== undefined && skillOptions.length > 0 && (
        <select
          className="input list-filter-select"
          aria-label="Skill"
          value={state.skill ?? ''}
          onChange={(e) => onChange({ ...state, skill: e.target.value === '' ? null : e.target.value })}
        >
          <option value="">All skills</option>
          {skillOptions.map((s) => (
            <option key={s} value={s}>
              {s}
            </option>
          ))}
        </select>
      )}

      {isClearVisible(state) && (
        <button type="button" className="button list-filter-clear" onClick={() => onChange(INITIAL_FILTER)}>
          Clear
        </button>
      )}

      <span className="list-filter-count text-muted">{count}</span>
    </div>
  )
})
