import { ServiceError } from '../frame/ServiceError'
import type { GeocodeResult } from './api'

// Debounced, stale-safe address suggestions. Only the user's own edits go
// through `textChanged`; a text set by the owner after a pick never does, so a
// pick starts no lookup. Each edit and each pick bumps the generation, which
// cancels the pending timer's work and makes any answer in flight stale.

export const LOOKUP_DELAY_MS = 300
export const LOOKUP_MIN_LENGTH = 3
export const LOOKUP_FALLBACK_MESSAGE = 'Address lookup unavailable'

export interface LookupState {
  suggestions: GeocodeResult[]
  /** Index into `suggestions`; meaningful only while it is non-empty. */
  highlighted: number
  open: boolean
  loading: boolean
  /** The whole line shown under the field, or null. */
  error: string | null
}

export const initialLookupState: LookupState = {
  suggestions: [],
  highlighted: 0,
  open: false,
  loading: false,
  error: null,
}

export function lookupErrorLine(error: unknown): string {
  const message = error instanceof ServiceError && error.message !== '' ? error.message : LOOKUP_FALLBACK_MESSAGE
  return `${message} — you can enter coordinates manually.`
}

export type SearchAddresses = (text: string) => Promise<GeocodeResult[]>

export class AddressLookup {
  private state: LookupState = initialLookupState
  private timer: ReturnType<typeof setTimeout> | null = null
  private generation = 0

  constructor(
    private readonly search: SearchAddresses,
    private readonly onState: (state: LookupState) => void,
  ) {}

  current(): LookupState {
    return this.state
  }

  textChanged(text: string): void {
    this.cancel()
    const query = text.trim()
    if (query.length < LOOKUP_MIN_LENGTH) {
      this.update({ suggestions: [], open: false, loading: false })
      return
    }
    this.update({ loading: true })
    const generation = this.generation
    this.timer = setTimeout(() => {
      this.timer = null
      this.run(query, generation)
    }, LOOKUP_DELAY_MS)
  }

  /** The list closed by a pick; nothing pending survives it. */
  picked(): void {
    this.cancel()
    this.update({ suggestions: [], open: false, loading: false })
  }

  close(): void {
    if (this.state.open) this.update({ open: false })
  }

  reopen(): void {
    if (!this.state.open && this.state.suggestions.length > 0) this.update({ open: true })
  }

  highlight(index: number): void {
    if (index !== this.state.highlighted) this.update({ highlighted: index })
  }

  /** Down (+1) or Up (−1), wrapping at both ends. */
  move(step: 1 | -1): void {
    const count = this.state.suggestions.length
    if (count === 0) return
    this.update({ highlighted: (this.state.highlighted + step + count) % count })
  }

  highlightedResult(): GeocodeResult | undefined {
    return this.state.suggestions[this.state.highlighted]
  }

  dispose(): void {
    this.cancel()
  }

  private cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer)
    this.timer = null
    this.generation += 1
  }

  private async run(query: string, generation: number): Promise<void> {
    try {
      const results = await this.search(query)
      if (generation !== this.generation) return
      this.update({ suggestions: results, highlighted: 0, open: results.length > 0, loading: false, error: null })
    } catch (error) {
      if (generation !== this.generation) return
      this.update({ suggestions: [], open: false, loading: false, error: lookupErrorLine(error) })
    }
  }

  private update(change: Partial<LookupState>): void {
    this.state = { ...this.state, ...change }
    this.onState(this.state)
  }
}
