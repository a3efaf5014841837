import type { StaffRecommendation } from '../types'

// The "Add staff" lists and the facts shown on each candidate card. The
// service ranks the candidates; its order is kept everywhere.

export const RECOMMENDED_LIMIT = 5

export const LOADING_TEXT = 'Loading recommendations…'
export const NO_CANDIDATES_TEXT = 'No available staff'
export const NONE_QUALIFY_TEXT = 'No staff meet all criteria — use search to find anyone'
export const MORE_TEXT = 'Search to see more staff'
export const NO_MATCH_TEXT = 'No staff match your search'

/** Free of conflicts, with a pay rate and a score of 0 or more. */
export function qualifies(candidate: StaffRecommendation): boolean {
  return !candidate.has_conflict && candidate.has_pay_rate && candidate.score >= 0
}

export interface RecommendedList {
  shown: StaffRecommendation[]
  /** Shown instead of cards when none qualify. */
  emptyText: string | null
  /** More qualify than are shown. */
  more: boolean
}

export function recommendedList(candidates: readonly StaffRecommendation[]): RecommendedList {
  const qualifying = candidates.filter(qualifies)
  return {
    shown: qualifying.slice(0, RECOMMENDED_LIMIT),
    emptyText: qualifying.length > 0 ? null : candidates.length === 0 ? NO_CANDIDATES_TEXT : NONE_QUALIFY_TEXT,
    more: qualifying.length > RECOMMENDED_LIMIT,
  }
}

/** Every candidate whose name contains the text, qualifying or not. */
export function searchCandidates(candidates: readonly StaffRecommendation[], text: string): StaffRecommendation[] {
  const needle = text.toLowerCase()
  return candidates.filter((candidate) => candidate.full_name.toLowerCase().includes(needle))
}

export type ChipTone = 'green' | 'red' | 'amber' | 'grey' | 'blue'

export interface CardChip {
  text: string
  tone: ChipTone
  title?: string
}

export function initialTone(candidate: StaffRecommendation): ChipTone {
  if (candidate.has_conflict) return 'red'
  if (candidate.score >= 120) return 'green'
  if (candidate.score >= 90) return 'blue'
  return 'grey'
}

function missingTitle(candidate: StaffRecommendation): string | undefined {
  return candidate.missing_skills.length > 0 ? `Missing: ${candidate.missing_skills.join(', ')}` : undefined
}

function hoursTitle(candidate: StaffRecommendation): string {
  return `${candidate.hours_this_week.toFixed(1)}h already this week`
}

export function cardChips(candidate: StaffRecommendation): CardChip[] {
  const chips: CardChip[] = []
  if (candidate.availability_status === 'available') chips.push({ text: '✓ Avail', tone: 'green' })
  else if (candidate.availability_status === 'unavailable') chips.push({ text: '✗ Unavail', tone: 'red' })
  else chips.push({ text: '? Avail', tone: 'grey' })

  const required = candidate.required_skill_count
  if (required > 0) {
    const title = missingTitle(candidate)
    const withTitle = (chip: CardChip): CardChip => (title === undefined ? chip : { ...chip, title })
    if (candidate.missing_skills.length === 0) chips.push(withTitle({ text: '✓ Skills', tone: 'green' }))
    else if (candidate.matching_skill_count === 0) chips.push(withTitle({ text: '✗ Skills', tone: 'red' }))
    else chips.push(withTitle({ text: `${candidate.matching_skill_count}/${required} skills`, tone: 'amber' }))
    if (!candidate.has_pay_rate) chips.push({ text: 'No pay rate', tone: 'red' })
  }

  if (candidate.would_exceed_weekly_limit) chips.push({ text: 'OT risk', tone: 'red', title: hoursTitle(candidate) })
  if (candidate.approaching_overtime) chips.push({ text: 'Near OT', tone: 'amber', title: hoursTitle(candidate) })
  if (candidate.has_conflict) chips.push({ text: 'Conflict', tone: 'red' })
  return chips
}

function availabilityWords(status: string): string {
  if (status === 'available') return 'availability covers the shift'
  if (status === 'unavailable') return 'availability does not cover the shift'
  return 'no availability set'
}

/**
 * The facts the service ranked the candidate on, one line each, for the card's
 * score explanation. Only members of the reply are used; the weights stay the
 * service's own.
 */
export function scoreFacts(candidate: StaffRecommendation): string[] {
  const lines = [`Score ${candidate.score}`, `Availability: ${availabilityWords(candidate.availability_status)}`]
  const required = candidate.required_skill_count
  if (required > 0) {
    const missing = candidate.missing_skills.length > 0 ? ` (missing: ${candidate.missing_skills.join(', ')})` : ''
    lines.push(`Skills: ${candidate.matching_skill_count} of ${required} required${missing}`)
    lines.push(`Pay rate: ${candidate.has_pay_rate ? 'in force' : 'none for these skills'}`)
  } else {
    lines.push('Skills: none required')
  }
  const weekly = candidate.would_exceed_weekly_limit
    ? ' — this shift would pass the weekly limit'
    : candidate.approaching_overtime
      ? ' — this shift comes close to the weekly limit'
      : ''
  lines.push(`Hours this week: ${candidate.hours_this_week.toFixed(1)}h${weekly}`)
  lines.push(candidate.has_conflict ? 'Conflict: overlaps another shift' : 'Conflict: none')
  return lines
}
