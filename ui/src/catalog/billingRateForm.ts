import type { BillingRateCreate } from './api'

export interface BillingRateInput {
  /** "" while none is chosen. */
  serviceTypeId: string
  /** null: the default rate for every client. */
  clientId: string | null
  /** The rate field's text, dollars per hour. */
  rate: string
  /** "yyyy-MM-dd". */
  effectiveDate: string
}

export type BillingRateCheck = { ok: true; body: BillingRateCreate } | { ok: false; error: string }

export function checkBillingRate(input: BillingRateInput): BillingRateCheck {
  if (input.serviceTypeId === '') return { ok: false, error: 'Pick a service type.' }
  const rate = Number.parseFloat(input.rate)
  if (!Number.isFinite(rate) || rate < 0) return { ok: false, error: 'Enter a valid hourly rate.' }
  return {
    ok: true,
    body: {
      service_type_id: input.serviceTypeId,
      client_id: input.clientId,
      rate,
      effective_date: input.effectiveDate,
    },
  }
}

/** After a save the form keeps service type, client and date, so several dates can be entered in a row. */
export function afterBillingRateSaved(input: BillingRateInput): BillingRateInput {
  return { ...input, rate: '' }
}
