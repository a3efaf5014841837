import { describe, expect, it } from 'vitest'
import {
  canClaim,
  canWithdrawClaim,
  claimStatusHint,
  claimStatusText,
  missedReasonLabel,
  resolutionText,
  shiftStatusText,
  swapStatusText,
  timeOffKindLabel,
  timeOffStatusText,
} from './requestTexts'

describe('claim status', () => {
  it.each<[string | null, string | null, string | null, boolean, boolean]>([
    // status, pill, hint, may claim, may withdraw
    [null, null, null, true, false],
    ['pending', 'Pending', 'You asked for this shift. A manager will decide.', false, true],
    ['approved', 'Approved', 'Your claim was approved: the shift is yours.', false, false],
    ['declined', 'Declined', 'Your claim was declined.', true, false],
    ['cancelled', 'Cancelled', 'You withdrew your claim.', true, false],
    ['expired', 'Expired', 'Your claim expired when the shift started.', true, false],
    ['on_hold', 'on_hold', null, true, false],
  ])('%s', (status, pill, hint, claimable, withdrawable) => {
    expect(claimStatusText(status)?.label ?? null).toBe(pill)
    expect(claimStatusHint(status)).toBe(hint)
    expect(canClaim(status)).toBe(claimable)
    expect(canWithdrawClaim(status)).toBe(withdrawable)
  })
})

describe('status and kind words', () => {
  it.each([
    [swapStatusText('pending'), 'Awaiting Staff', 'pending'],
    [swapStatusText('accepted_by_staff'), 'Staff Accepted', 'info'],
    [swapStatusText('declined_by_staff'), 'Staff Declined', 'muted'],
    [swapStatusText('approved'), 'Approved', 'good'],
    [swapStatusText('rejected'), 'Rejected', 'bad'],
    [swapStatusText('odd'), 'odd', 'muted'],
    [timeOffStatusText('pending'), 'Pending', 'pending'],
    [timeOffStatusText('declined'), 'Declined', 'bad'],
    [timeOffStatusText('odd'), 'odd', 'muted'],
    [resolutionText('pending'), 'Needs review', 'pending'],
    [resolutionText('worked'), 'Worked', 'good'],
    [resolutionText('odd'), 'odd', 'muted'],
  ])('%o', (text, label, tone) => {
    expect(text).toEqual({ label, tone })
  })

  it.each([
    ['sick', 'Off sick'],
    ['emergency', 'Personal emergency'],
    ['transport', 'Transport problem'],
    ['forgot_to_clock_in', 'Was there — forgot to clock in'],
    ['not_scheduled', "Didn't know about the shift"],
    ['other', 'Other'],
    ['flood', 'flood'],
  ])('reason %s', (code, label) => expect(missedReasonLabel(code)).toBe(label))

  it('names time-off kinds, unknown ones unchanged', () => {
    expect(['vacation', 'sick', 'personal', 'other', 'jury'].map(timeOffKindLabel)).toEqual([
      'Vacation',
      'Sick',
      'Personal',
      'Other',
      'jury',
    ])
  })

  it('marks every shift status but published', () => {
    expect(shiftStatusText('published')).toBeNull()
    expect(shiftStatusText('cancelled')?.label).toBe('Cancelled')
    expect(shiftStatusText('in_progress')?.label).toBe('In progress')
  })
})
