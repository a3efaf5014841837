import { Search, X } from 'lucide-react'
import './listFilter.css'

interface ListSearchFieldProps {
  value: string
  onChange(next: string): void
  /** Placeholder and accessible name, e.g. "Search staff…". */
  placeholder: string
}

/** The search box of a list's filter bar, with its clear button while it holds text. */
export function ListSearchField({ value, onChange, placeholder }: ListSearchFieldProps) {
  return (
    <div className="list-filter-search">
      <Search className="list-filter-search-icon" size={15} aria-hidden />
      <input
        className="input"
        type="search"
        aria-label={placeholder}
        placeholder={placeholder}
        value={value}
        onChange={(e) => onChange(e.target.value)}
      />
      {value !== '' && (
        <button
          type="button"
          className="icon-button list-filter-search-clear"
          aria-label="Clear search"
          title="Clear search"
          onClick={() => onChange('')}
        >
          <X size={14} aria-hidden />
        </button>
      )}
    </div>
  )
}
