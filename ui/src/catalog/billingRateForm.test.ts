import { describe, expect, it } from 'vitest'
import { afterBillingRateSaved, checkBillingRate, type BillingRateInput } from './billingRateForm'

const valid: BillingRateInput = { serviceTypeId: 'st1', clientId: null, rate: '45', effectiveDate: '2025-03-01' }

describe('checkBillingRate', () => {
  it.each([
    ['no service type (reported before a bad rate)', { ...valid, serviceTypeId: '', rate: '-1' }, 'Pick a service type.'],
    ['empty rate', { ...valid, rate: '' }, 'Enter a valid hourly rate.'],
    ['negative rate', { ...valid, rate: '-0.01' }, 'Enter a valid hourly rate.'],
    ['rate not a number', { ...valid, rate: 'ten' }, 'Enter a valid hourly rate.'],
  ])('%s → %s', (_case, input, error) => {
    expect(checkBillingRate(input)).toEqual({ ok: false, error })
  })

  it.each([
    ['a default rate', valid, { service_type_id: 'st1', client_id: null, rate: 45, effective_date: '2025-03-01' }],
    ['a zero rate for one client', { ...valid, clientId: 'c1', rate: '0' }, { service_type_id: 'st1', client_id: 'c1', rate: 0, effective_date: '2025-03-01' }],
  ])('%s is sent', (_case, input, body) => {
    expect(checkBillingRate(input)).toEqual({ ok: true, body })
  })
})

it('after a save only the rate is cleared, so several dates can be entered in a row', () => {
  expect(afterBillingRateSaved({ serviceTypeId: 'st1', clientId: 'c1', rate: '45', effectiveDate: '2025-03-01' })).toEqual({
    serviceTypeId: 'st1',
    clientId: 'c1',
    rate: '',
    effectiveDate: '2025-03-01',
  })
})
