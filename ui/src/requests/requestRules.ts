import { searchText } from '../shared/listFilter'
import type { ClaimRow, SwapRequest, TimeOffRequest } from './api'

// Which rows each tab shows and counts: status pills, the "needs a decision"
// tests, the status chips and the shared search. Pure functions only.

export type PillTone = 'yellow' | 'blue' | 'grey' | 'green' | 'red' | 'light-grey'

export interface Pill {
  label: string
  tone: PillTone
}

const SWAP_PILLS: Record<string, Pill> = {
  pending: { label: 'Awaiting Staff', tone: 'yellow' },
  accepted_by_staff: { label: 'Staff Accepted', tone: 'blue' },
  declined_by_staff: { label: 'Staff Declined', tone: 'grey' },
  approved: { label: 'Approved', tone: 'green' },
  rejected: { label: 'Rejected', tone: 'red' },
  cancelled: { label: 'Cancelled', tone: 'light-grey' },
}

const CLAIM_PILLS: Record<string, Pill> = {
  pending: { label: 'Pending', tone: 'yellow' },
  approved: { label: 'Approved', tone: 'green' },
  declined: { label: 'Declined', tone: 'red' },
  cancelled: { label: 'Cancelled', tone: 'grey' },
  expired: { label: 'Expired', tone: 'grey' },
}

const TIME_OFF_PILLS: Record<string, Pill> = {
  pending: { label: 'Pending', tone: 'yellow' },
  approved: { label: 'Approved', tone: 'green' },
  declined: { label: 'Declined', tone: 'red' },
  cancelled: { label: 'Cancelled', tone: 'grey' },
}

const TIME_OFF_KINDS: Record<string, string> = {
  vacation: 'Vacation',
  sick: 'Sick',
  personal: 'Personal',
  other: 'Other',
}

/** A status the page does not know shows as its raw value in a grey pill. */
function pillFrom(table: Record<string, Pill>, status: string): Pill {
  return Object.hasOwn(table, status) ? (table[status] as Pill) : { label: status, tone: 'grey' }
}

export const swapPill = (status: string) => pillFrom(SWAP_PILLS, status)
export const claimPill = (status: string) => pillFrom(CLAIM_PILLS, status)
export const timeOffPill = (status: string) => pillFrom(TIME_OFF_PILLS, status)

/** "Vacation"; an unknown kind as its raw value. */
export function timeOffKindLabel(kind: string): string {
  return Object.hasOwn(TIME_OFF_KINDS, kind) ? (TIME_OFF_KINDS[kind] as string) : kind
}

/** A swap waits for the office until it is approved or rejected, whether or not the colleague has answered yet. */
export function swapNeedsReview(status: string): boolean {
  return status === 'pending' || status === 'accepted_by_staff'
}

export function isPending(status: string): boolean {
  return status === 'pending'
}

export interface RequestCounts {
  swaps: number
  claims: number
  timeOff: number
  /** Shown beside the page title when above 0. */
  total: number
}

export function requestCounts(
  swaps: readonly Pick<SwapRequest, 'status'>[],
  claims: readonly Pick<ClaimRow, 'status'>[],
  timeOff: readonly Pick<TimeOffRequest, 'status'>[],
): RequestCounts {
  const s = swaps.filter((r) => swapNeedsReview(r.status)).length
  const c = claims.filter((r) => isPending(r.status)).length
  const t = timeOff.filter((r) => isPending(r.status)).length
  return { swaps: s, claims: c, timeOff: t, total: s + c + t }
}

export type SwapChip = 'review' | 'all' | 'approved' | 'rejected'
export type DecisionChip = 'pending' | 'all' | 'approved' | 'declined'

export interface ChipOption<C extends string> {
  id: C
  label: string
}

/** The first chip of each list is the tab's default. */
export const SWAP_CHIPS: readonly ChipOption<SwapChip>[] = [
  { id: 'review', label: 'Needs Review' },
  { id: 'all', label: 'All' },
  { id: 'approved', label: 'Approved' },
  { id: 'rejected', label: 'Rejected' },
]

export const DECISION_CHIPS: readonly ChipOption<DecisionChip>[] = [
  { id: 'pending', label: 'Pending' },
  { id: 'all', label: 'All' },
  { id: 'approved', label: 'Approved' },
  { id: 'declined', label: 'Declined' },
]

export function swapInChip(status: string, chip: SwapChip): boolean {
  switch (chip) {
    case 'review':
      return swapNeedsReview(status)
    case 'all':
      return true
    default:
      return status === chip
  }
}

/** Claims and time off share their chips. */
export function decisionInChip(status: string, chip: DecisionChip): boolean {
  return chip === 'all' || status === chip
}

/** Lower-cased texts the search looks through, per kind of row. */
export const swapHaystack = (r: SwapRequest) =>
  searchText([r.requester_name, r.target_name, r.location_name, r.service_type_name, r.note])
export const claimHaystack = (r: ClaimRow) => searchText([r.staff_name, r.location_name, r.service_type_name, r.note])
export const timeOffHaystack = (r: TimeOffRequest) => searchText([r.staff_name, r.kind, r.reason])

/** Trimmed and lower-cased; an empty search keeps every row. */
export function matchesSearch(haystack: string, search: string): boolean {
  const needle = search.trim().toLowerCase()
  return needle === '' || haystack.includes(needle)
}

/** Rows in the chip that match the search, in the service's order. */
export function filterRows<T extends { status: string }, C extends string>(
  rows: readonly T[],
  chip: C,
  inChip: (status: string, chip: C) => boolean,
  haystack: (row: T) => string,
  search: string,
): T[] {
  return rows.filter((r) => inChip(r.status, chip) && matchesSearch(haystack(r), search))
}

/** Rows per chip; the search does not narrow these. */
export function chipCounts<C extends string>(
  rows: readonly { status: string }[],
  chips: readonly ChipOption<C>[],
  inChip: (status: string, chip: C) => boolean,
): Record<C, number> {
  const counts = {} as Record<C, number>
  for (const { id } of chips) counts[id] = rows.filter((r) => inChip(r.status, id)).length
  return counts
}
