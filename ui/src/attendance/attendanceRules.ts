import { zoneAbbreviation } from '../frame/timeZones'
import type { MissedShift, MissedShiftSummary, Outcome, ResolutionFilter } from './api'
import { timeAgo } from './relativeTime'

// Pure rules of the attendance page: filters, counters, row texts and the
// outcomes a reviewer can record.

export const RESOLUTION_FILTERS: ReadonlyArray<{ key: ResolutionFilter; label: string }> = [
  { key: 'pending', label: 'Needs review' },
  { key: 'unexcused', label: 'Unexcused' },
  { key: 'excused', label: 'Excused' },
  { key: 'worked', label: 'Worked' },
  { key: 'all', label: 'All' },
]

export const DEFAULT_RESOLUTION_FILTER: ResolutionFilter = 'pending'

const REASON_LABELS: Readonly<Record<string, string>> = {
  sick: 'Off sick',
  emergency: 'Personal emergency',
  transport: 'Transport problem',
  forgot_to_clock_in: 'Was there — forgot to clock in',
  not_scheduled: "Didn't know about the shift",
  other: 'Other',
}

/** The label of a staff member's explanation code; a code we do not know is shown as it is. */
export function reasonLabel(code: string | null): string {
  if (code === null) return ''
  return Object.hasOwn(REASON_LABELS, code) ? (REASON_LABELS[code] as string) : code
}

export const OUTCOME_OPTIONS: ReadonlyArray<{ key: Outcome; label: string; hint: string }> = [
  {
    key: 'unexcused',
    label: 'Unexcused',
    hint: "No acceptable reason — counts against this staff member's attendance.",
  },
  {
    key: 'excused',
    label: 'Excused',
    hint: 'Absence accepted (illness, emergency, agreed cover). Recorded, not held against them.',
  },
  {
    key: 'worked',
    label: 'They actually worked it',
    hint: 'The clock record failed, not the person. The shift goes back to Completed — fix the times in Who\'s In.',
  },
]

/** The dialog starts on the current outcome; a flag awaiting review starts on none. */
export function initialOutcome(resolution: string): Outcome | null {
  return OUTCOME_OPTIONS.some((option) => option.key === resolution) ? (resolution as Outcome) : null
}

export type PillTone = 'amber' | 'blue' | 'red' | 'green' | 'grey'

const OUTCOME_TONES: Readonly<Record<string, PillTone>> = {
  pending: 'amber',
  excused: 'blue',
  unexcused: 'red',
  worked: 'green',
}

export function outcomePill(resolution: string): { label: string; tone: PillTone } {
  return {
    label: resolution === 'pending' ? 'Needs review' : resolution,
    tone: Object.hasOwn(OUTCOME_TONES, resolution) ? (OUTCOME_TONES[resolution] as PillTone) : 'grey',
  }
}

/** Under a resolved row's pill: the reviewer (or "—"), then the note when there is one. */
export function resolvedLine(row: Pick<MissedShift, 'resolved_by_name' | 'resolution_note'>): string {
  const who = row.resolved_by_name ?? '—'
  const note = row.resolution_note?.trim() ?? ''
  return note === '' ? who : `${who} · ${note}`
}

export function flaggedLine(row: Pick<MissedShift, 'flagged_at' | 'source'>, now: number): string {
  const by = row.source === 'manual' ? ' · by a manager' : ''
  return `Flagged ${timeAgo(row.flagged_at, now)}${by}`
}

/**
 * "Mon, Mar 2, 9:00 AM – 5:00 PM EST": the shift's start day and both times
 * in its own zone, in the device's locale formats, with that zone's short
 * name at the start. An unknown zone name falls back to UTC rather than
 * failing the whole table.
 */
export function shiftWhen(row: Pick<MissedShift, 'start_at' | 'end_at' | 'timezone'>, locale?: string): string {
  const zone = knownZone(row.timezone)
  const start = new Date(row.start_at)
  const day = new Intl.DateTimeFormat(locale, { timeZone: zone, weekday: 'short', month: 'short', day: 'numeric' })
  const time = new Intl.DateTimeFormat(locale, { timeZone: zone, hour: 'numeric', minute: '2-digit' })
  return `${day.format(start)}, ${time.format(start)} – ${time.format(new Date(row.end_at))} ${zoneAbbreviation(zone, start)}`
}

function knownZone(zone: string): string {
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone })
    return zone
  } catch {
    return 'UTC'
  }
}

/** Client, location and service type, as far as known, or "—". */
export function shiftPlaces(row: Pick<MissedShift, 'client_name' | 'location_name' | 'service_type_name'>): string {
  const names = [row.client_name, row.location_name, row.service_type_name].filter(
    (name): name is string => typeof name === 'string' && name !== '',
  )
  return names.length === 0 ? '—' : names.join(' · ')
}

/** Search over the loaded rows: staff, site or client name, trimmed and ignoring case. */
export function filterMissed(rows: readonly MissedShift[], search: string): MissedShift[] {
  const needle = search.trim().toLowerCase()
  if (needle === '') return [...rows]
  return rows.filter((row) =>
    [row.staff_name, row.location_name, row.client_name].some(
      (name) => typeof name === 'string' && name.toLowerCase().includes(needle),
    ),
  )
}

export function missedEmptyText(filter: ResolutionFilter): string {
  return filter === 'pending' ? 'Nothing to review — no missed shifts outstanding.' : 'Nothing here.'
}

export function summaryCounters(summary: MissedShiftSummary | null): ReadonlyArray<{ label: string; value: number }> {
  return [
    { label: 'Needs review', value: summary?.pending ?? 0 },
    { label: 'Unexcused (90d)', value: summary?.unexcused ?? 0 },
    { label: 'Excused (90d)', value: summary?.excused ?? 0 },
    { label: 'Actually worked (90d)', value: summary?.worked ?? 0 },
  ]
}

/** Where a late person is expected: the client, else the location; null when neither is known. */
export function latePlace(row: { client_name: string | null; location_name: string | null }): string | null {
  if (row.client_name) return row.client_name
  if (row.location_name) return row.location_name
  return null
}

export function removeFlagQuestion(staffName: string): string {
  return `Remove the missed-shift flag for ${staffName}? The shift goes back to scheduled.`
}
