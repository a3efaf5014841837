import { LoaderCircle, MapPin } from 'lucide-react'
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState } from 'react'
import type { ChangeEvent, KeyboardEvent, RefObject } from 'react'
import { createPortal } from 'react-dom'
import { searchAddresses } from './api'
import type { GeocodeResult } from './api'
import { AddressLookup, initialLookupState } from './addressLookup'
import type { LookupState } from './addressLookup'
import { placeList } from './listPlacement'
import type { ListPlacement } from './listPlacement'
import './locations.css'

export interface AddressSearchFieldProps {
  value: string
  /** Called for the user's own edits only. */
  onChange: (text: string) => void
  onPick: (result: GeocodeResult) => void
  placeholder?: string
  autoFocus?: boolean
  /** Accessible name; the placeholder when not given. */
  label?: string
}

/**
 * A text field that suggests geocoded addresses as the user types. The list
 * is drawn in a portal on document.body so scrolling containers never clip it.
 */
export function AddressSearchField({
  value,
  onChange,
  onPick,
  placeholder = 'Search for an address…',
  autoFocus,
  label,
}: AddressSearchFieldProps) {
  const [state, setState] = useState<LookupState>(initialLookupState)
  const lookupRef = useRef<AddressLookup | null>(null)
  if (lookupRef.current === null) {
    lookupRef.current = new AddressLookup((text) => searchAddresses(text, 5), setState)
  }
  const lookup = lookupRef.current
  useEffect(() => () => lookup.dispose(), [lookup])

  const fieldRef = useRef<HTMLDivElement>(null)
  const inputBoxRef = useRef<HTMLDivElement>(null)
  const listRef = useRef<HTMLUListElement>(null)
  const listId = useId()
  const optionId = (index: number) => `${listId}-option-${index}`
  const open = state.open && state.suggestions.length > 0

  const pick = (result: GeocodeResult) => {
    lookup.picked()
    onPick(result)
  }

  const handleChange = (event: ChangeEvent<HTMLInputElement>) => {
    onChange(event.target.value)
    lookup.textChanged(event.target.value)
  }

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (!open) return
    switch (event.key) {
      case 'ArrowDown':
        event.preventDefault()
        lookup.move(1)
        break
      case 'ArrowUp':
        event.preventDefault()
        lookup.move(-1)
        break
      case 'Enter': {
        // Enter belongs to the list while it is open, not to the owner's form.
        event.preventDefault()
        event.stopPropagation()
        const result = lookup.highlightedResult()
        if (result) pick(result)
        break
      }
      case 'Escape':
        event.preventDefault()
        event.stopPropagation()
        lookup.close()
        break
    }
  }

  // A press anywhere outside the field and the floating list closes it.
  useEffect(() => {
    if (!open) return
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null
      if (target && (fieldRef.current?.contains(target) || listRef.current?.contains(target))) return
      lookup.close()
    }
    document.addEventListener('mousedown', onPress)
    return () => document.removeEventListener('mousedown', onPress)
  }, [open, lookup])

  const placement = useFieldPlacement(inputBoxRef, open)

  useEffect(() => {
    if (!open) return
    const entry = listRef.current?.children[state.highlighted] as HTMLElement | undefined
    entry?.scrollIntoView?.({ block: 'nearest' })
  }, [open, state.highlighted])

  return (
    <div className="address-search" ref={fieldRef}>
      <div className="address-search-input" ref={inputBoxRef}>
        <MapPin size={16} className="address-search-pin" aria-hidden />
        <input
          className="input address-search-text"
          type="text"
          value={value}
          placeholder={placeholder}
          aria-label={label ?? placeholder}
          autoFocus={autoFocus}
          autoComplete="off"
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={open}
          aria-controls={open ? listId : undefined}
          aria-activedescendant={open ? optionId(state.highlighted) : undefined}
          onChange={handleChange}
          onKeyDown={handleKeyDown}
          onFocus={() => lookup.reopen()}
        />
        {state.loading && <LoaderCircle size={16} className="spin address-search-spinner" aria-label="Searching" />}
      </div>
      {state.error !== null && <p className="address-search-error text-danger small">{state.error}</p>}
      {open &&
        placement !== null &&
        createPortal(
          <ul
            id={listId}
            ref={listRef}
            role="listbox"
            className="address-suggestions"
            style={{
              left: placement.left,
              width: placement.width,
              maxHeight: placement.maxHeight,
              top: placement.top,
              bottom: placement.bottom,
            }}
          >
            {state.suggestions.map((result, index) => (
              <li
                key={`${index}-${result.label}`}
                id={optionId(index)}
                role="option"
                aria-selected={index === state.highlighted}
                className={index === state.highlighted ? 'address-suggestion highlighted' : 'address-suggestion'}
                onMouseEnter={() => lookup.highlight(index)}
                // Keep the focus in the field; the click picks.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => pick(result)}
              >
                <span className="address-suggestion-label">{result.label}</span>
                {result.context && <span className="address-suggestion-context">{result.context}</span>}
              </li>
            ))}
          </ul>,
          document.body,
        )}
    </div>
  )
}

/** The list's place for the field's current box, kept up to date on scroll and resize while open. */
function useFieldPlacement(fieldRef: RefObject<HTMLDivElement | null>, open: boolean): ListPlacement | null {
  const [placement, setPlacement] = useState<ListPlacement | null>(null)
  const measure = useCallback(() => {
    const field = fieldRef.current
    if (!field) return
    const box = field.getBoundingClientRect()
    setPlacement(placeList({ top: box.top, bottom: box.bottom, left: box.left, width: box.width }, window.innerHeight))
  }, [fieldRef])

  useLayoutEffect(() => {
    if (!open) return
    measure()
    // Capture: a scroll of any container that holds the field moves it too.
    window.addEventListener('scroll', measure, true)
    window.addEventListener('resize', measure)
    return () => {
      window.removeEventListener('scroll', measure, true)
      window.removeEventListener('resize', measure)
    }
  }, [open, measure])

  return placement
}
