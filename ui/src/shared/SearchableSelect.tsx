import { Check, ChevronDown } from 'lucide-react'
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react'
import {
  estimatedListHeight,
  filterOptions,
  initialHighlight,
  openKeyAction,
  opensOnKey,
  placeSelectList,
  showsSearch,
  withPlaceholder,
  type SelectListPlacement,
  type SelectOption,
} from './searchableSelect'
import './searchableSelect.css'

export type { SelectOption } from './searchableSelect'

interface SearchableSelectProps {
  options: SelectOption[]
  /** The chosen option's value; the empty text when none. */
  value: string
  onChange: (value: string) => void
  /** Adds a first option with the empty value. */
  placeholder?: string
  /** True always shows the search field, false never; absent: only for more than seven options. */
  searchable?: boolean
  /** For a <label htmlFor>. */
  id?: string
  /** Accessible name when no label points at the control. */
  ariaLabel?: string
  disabled?: boolean
  compact?: boolean
}

/** A drop-down with optional search, colour dots, second lines and hints. */
export function SearchableSelect({
  options,
  value,
  onChange,
  placeholder,
  searchable,
  id,
  ariaLabel,
  disabled = false,
  compact = false,
}: SearchableSelectProps) {
  const listId = useId()
  const wrapper = useRef<HTMLDivElement>(null)
  const control = useRef<HTMLButtonElement>(null)
  const list = useRef<HTMLUListElement>(null)
  const [open, setOpen] = useState(false)
  const [search, setSearch] = useState('')
  const [highlight, setHighlight] = useState(0)
  const [placement, setPlacement] = useState<SelectListPlacement | null>(null)

  const all = withPlaceholder(options, placeholder)
  const withSearch = showsSearch(options.length, searchable)
  const visible = filterOptions(all, withSearch ? search : '')
  const chosen = all.find((option) => option.value === value)

  const place = useCallback(() => {
    const box = control.current?.getBoundingClientRect()
    if (box === undefined) return
    setPlacement(placeSelectList(box, window.innerHeight, estimatedListHeight(all.length, withSearch)))
  }, [all.length, withSearch])

  const openList = () => {
    if (disabled) return
    setSearch('')
    setHighlight(initialHighlight(all, value))
    place()
    setOpen(true)
  }

  const close = (focusControl: boolean) => {
    setOpen(false)
    if (focusControl) control.current?.focus()
  }

  const pick = (option: SelectOption | undefined, focusControl: boolean) => {
    if (option !== undefined) onChange(option.value)
    close(focusControl)
  }

  useEffect(() => {
    if (!open) return
    const onPress = (event: MouseEvent) => {
      if (!wrapper.current?.contains(event.target as Node)) setOpen(false)
    }
    const follow = () => place()
    document.addEventListener('mousedown', onPress)
    window.addEventListener('scroll', follow, true)
    window.addEventListener('resize', follow)
    return () => {
      document.removeEventListener('mousedown', onPress)
      window.removeEventListener('scroll', follow, true)
      window.removeEventListener('resize', follow)
    }
  }, [open, place])

  useLayoutEffect(() => {
    if (!open) return
    const row = list.current?.children[highlight] as HTMLElement | undefined
    row?.scrollIntoView?.({ block: 'nearest' })
  }, [open, highlight])

  const onKey = (event: KeyboardEvent) => {
    if (!open) {
      if (opensOnKey(event.key)) {
        event.preventDefault()
        openList()
      }
      return
    }
    const action = openKeyAction(event.key, highlight, visible.length)
    switch (action.kind) {
      case 'close':
        // The dialog around the select must not close with it.
        event.preventDefault()
        event.stopPropagation()
        close(true)
        return
      case 'highlight':
        event.preventDefault()
        setHighlight(action.index)
        return
      case 'pick':
        if (action.keepFocus) event.preventDefault()
        pick(visible[action.index], action.keepFocus)
        return
      case 'none':
        return
    }
  }

  const optionId = (index: number) => `${listId}-${index}`

  return (
    <div ref={wrapper} className={`searchable-select${compact ? ' compact' : ''}`}>
      <button
        ref={control}
        id={id}
        type="button"
        className="input searchable-select-control"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        disabled={disabled}
        onClick={() => (open ? close(false) : openList())}
        onKeyDown={onKey}
      >
        <span className="searchable-select-value">
          {chosen !== undefined && <OptionMark option={chosen} />}
          <span className={chosen === undefined || chosen.value === '' ? 'text-muted' : undefined}>
            {chosen?.label ?? placeholder ?? 'Select…'}
          </span>
        </span>
        <ChevronDown size={16} aria-hidden />
      </button>
      {open && placement !== null && (
        <div
          className="searchable-select-popup"
          style={{ left: placement.left, width: placement.width, top: placement.top, bottom: placement.bottom }}
        >
          {withSearch && (
            <input
              className="input searchable-select-search"
              placeholder="Search…"
              aria-label="Search"
              autoFocus
              value={search}
              onChange={(event) => {
                setSearch(event.target.value)
                setHighlight(0)
              }}
              onKeyDown={onKey}
              aria-activedescendant={visible.length > 0 ? optionId(highlight) : undefined}
            />
          )}
          <ul ref={list} id={listId} role="listbox" aria-label={ariaLabel ?? 'Options'} className="searchable-select-list">
            {visible.map((option, index) => (
              <li
                key={option.value}
                id={optionId(index)}
                role="option"
                aria-selected={option.value === value}
                className={`searchable-select-option${index === highlight ? ' highlighted' : ''}`}
                onMouseEnter={() => setHighlight(index)}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => pick(option, true)}
              >
                <OptionMark option={option} />
                <span className="searchable-select-texts">
                  <span>{option.label}</span>
                  {option.sublabel && <span className="searchable-select-sublabel">{option.sublabel}</span>}
                </span>
                {option.hint && <span className="searchable-select-hint">{option.hint}</span>}
                <span className="searchable-select-tick">
                  {option.value === value && <Check size={14} aria-label="Chosen" />}
                </span>
              </li>
            ))}
          </ul>
          {visible.length === 0 && <div className="searchable-select-empty">No matches</div>}
        </div>
      )}
    </div>
  )
}

function OptionMark({ option }: { option: SelectOption }) {
  if (option.icon !== undefined) return <span className="searchable-select-icon">{option.icon}</span>
  if (option.color !== undefined) {
    return <span className="searchable-select-dot" style={{ background: option.color }} aria-hidden />
  }
  return null
}
