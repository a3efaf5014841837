import { formatDollars } from './money'
import type { BulkAdjustment } from './api'

// The organisation-wide pay-rate adjustment: form validation and the line
// shown after the service answers with how many staff members it adjusted.

export interface BulkAdjustmentInput {
  /** "" while no skill is chosen. */
  skillId: string
  /** The amount field's text, dollars per hour, may be negative. */
  amount: string
  /** "yyyy-MM-dd", "" when cleared. */
  effectiveDate: string
}

export type BulkAdjustmentCheck = { ok: true; body: BulkAdjustment } | { ok: false; error: string }

/** Checks in the order the form reports them; only a passing form yields a request body. */
export function checkBulkAdjustment(input: BulkAdjustmentInput): BulkAdjustmentCheck {
  if (input.skillId === '') return { ok: false, error: 'Select a skill' }
  const delta = Number.parseFloat(input.amount)
  if (!Number.isFinite(delta) || delta === 0) {
    return { ok: false, error: 'Enter a non-zero adjustment (e.g. +2.50 or -1.00)' }
  }
  if (input.effectiveDate === '') return { ok: false, error: 'Effective date is required' }
  return { ok: true, body: { skill_id: input.skillId, delta, effective_date: input.effectiveDate } }
}

/** "+$2.50 applied to 3 staff members", "$-1.00 applied to 1 staff member", or the nobody-matched line. */
export function bulkResultLine(delta: number, updated: number): string {
  if (updated <= 0) return 'No staff found with an existing rate for that skill'
  const sign = delta > 0 ? '+' : ''
  return `${sign}${formatDollars(delta)} applied to ${updated} staff member${updated === 1 ? '' : 's'}`
}
