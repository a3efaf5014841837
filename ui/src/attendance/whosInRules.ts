import type { WhosInEntry } from './api'
import { timeAgo } from './relativeTime'

// Pure rules of the who's-in board: its filters, counters and row texts.

export type PresenceFilter = 'all' | 'in' | 'out'

export const PRESENCE_FILTERS: ReadonlyArray<{ key: PresenceFilter; label: string }> = [
  { key: 'all', label: 'All' },
  { key: 'in', label: 'On site' },
  { key: 'out', label: 'Not in' },
]

export interface WhosInFilter {
  /** As typed; matched trimmed and ignoring case. */
  search: string
  /** A location's name; null for "All locations". */
  locationName: string | null
  presence: PresenceFilter
}

export const INITIAL_WHOS_IN_FILTER: WhosInFilter = Object.freeze({ search: '', locationName: null, presence: 'all' })

export function matchesWhosIn(row: WhosInEntry, filter: WhosInFilter): boolean {
  const needle = filter.search.trim().toLowerCase()
  if (needle !== '' && !row.full_name.toLowerCase().includes(needle)) return false
  if (filter.locationName !== null && row.location_name !== filter.locationName) return false
  if (filter.presence === 'in') return row.is_clocked_in
  if (filter.presence === 'out') return !row.is_clocked_in
  return true
}

export function filterWhosIn(rows: readonly WhosInEntry[], filter: WhosInFilter): WhosInEntry[] {
  return rows.filter((row) => matchesWhosIn(row, filter))
}

export interface PresenceCounts {
  onSite: number
  notIn: number
  total: number
}

/** Over every loaded row, whatever the filters. */
export function presenceCounts(rows: readonly WhosInEntry[]): PresenceCounts {
  const onSite = rows.filter((row) => row.is_clocked_in).length
  return { onSite, notIn: rows.length - onSite, total: rows.length }
}

export function whosInEmptyText(filter: WhosInFilter): string {
  return filter.search.trim() !== '' || filter.locationName !== null
    ? 'No staff match your filters.'
    : 'No active staff found.'
}

/** First letters of the name's words, at most two, in capitals. */
export function initials(name: string): string {
  return name
    .split(/\s+/)
    .filter((word) => word !== '')
    .slice(0, 2)
    .map((word) => word[0]?.toUpperCase() ?? '')
    .join('')
}

export type Tone = 'green' | 'amber' | 'grey'

export interface PresenceStatus {
  label: string
  tone: Tone
}

export function presenceStatus(row: WhosInEntry): PresenceStatus {
  if (row.on_break) return { label: 'On break', tone: 'amber' }
  if (row.is_clocked_in) return { label: 'On site', tone: 'green' }
  return { label: 'Not in', tone: 'grey' }
}

/** The avatar is green while clocked in; its corner dot also shows a break. */
export function avatarTones(row: WhosInEntry): { avatar: Tone; dot: Tone } {
  return {
    avatar: row.is_clocked_in ? 'green' : 'grey',
    dot: row.on_break ? 'amber' : row.is_clocked_in ? 'green' : 'grey',
  }
}

/** Whole minutes as "59m", "2h 5m" or "2h". */
export function formatOnSite(minutes: number): string {
  if (minutes < 60) return `${minutes}m`
  const hours = Math.floor(minutes / 60)
  const rest = minutes % 60
  return rest === 0 ? `${hours}h` : `${hours}h ${rest}m`
}

/** Time on site while clocked in; since the last clock-in otherwise; "—" when never. */
export function presenceTime(row: WhosInEntry, now: number): string {
  if (row.clocked_in_at === null) return '—'
  if (row.is_clocked_in) {
    const minutes = Math.max(0, Math.floor((now - Date.parse(row.clocked_in_at)) / 60_000))
    return formatOnSite(minutes)
  }
  return timeAgo(row.clocked_in_at, now)
}

export function presenceSource(row: WhosInEntry): string {
  if (!row.is_clocked_in) return '—'
  return row.device_id !== null && row.device_id !== '' ? 'Mobile' : 'Manual'
}

/** A clock-out names the row's shift when it has one; a clock-in never does. */
export function manualClockBody(row: WhosInEntry, orgId: string): { org_id: string; staff_id: string; shift_id?: string } {
  const body = { org_id: orgId, staff_id: row.staff_id }
  return row.is_clocked_in && row.shift_id !== null ? { ...body, shift_id: row.shift_id } : body
}
