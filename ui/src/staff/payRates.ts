import type { StaffPayRate } from './api'

// The pay-rate block of the staff editor: grouping for display and the check
// of the "Add / update rate" panel.

export interface PayRateGroup {
  skillName: string
  rates: StaffPayRate[]
}

/** Groups by skill name, groups in order of first appearance, entries in the service's order. */
export function groupPayRates(rates: readonly StaffPayRate[]): PayRateGroup[] {
  const groups = new Map<string, PayRateGroup>()
  for (const rate of rates) {
    let group = groups.get(rate.skill_name)
    if (group === undefined) {
      group = { skillName: rate.skill_name, rates: [] }
      groups.set(rate.skill_name, group)
    }
    group.rates.push(rate)
  }
  return [...groups.values()]
}

/** "$" and the amount with two decimals. */
export function formatRate(rate: number): string {
  return `$${rate.toFixed(2)}`
}

export interface PayRateDraft {
  /** '' = "Skill…" (none). */
  skillId: string
  /** As typed in the dollar field. */
  amount: string
  /** "yyyy-MM-dd", or '' when cleared. */
  effectiveDate: string
}

export type PayRateCheck = { ok: true; rate: number } | { ok: false; message: string }

/** Skill, then amount (a number, 0 or more), then date. */
export function checkPayRate(draft: PayRateDraft): PayRateCheck {
  if (draft.skillId === '') return { ok: false, message: 'Select a skill' }
  const rate = draft.amount.trim() === '' ? Number.NaN : Number(draft.amount)
  if (!Number.isFinite(rate) || rate < 0) return { ok: false, message: 'Enter a valid rate' }
  if (draft.effectiveDate === '') return { ok: false, message: 'Effective date is required' }
  return { ok: true, rate }
}
