import { describe, expect, it } from 'vitest'
import { canAccept, canDecline, canWithdrawSwap, orderSwaps, swapRole, swappableShifts } from './swapRules'
import type { MyShift, SwapRequest } from './types'

const ME = 'st-me'
const swap = (id: string, requester: string, target: string | null, status = 'pending', created_at = '2026-12-10T10:00:00.000Z'): SwapRequest => ({
  id,
  status,
  requester_staff_id: requester,
  requester_name: requester,
  target_staff_id: target,
  target_name: target,
  shift_id: `shift-${id}`,
  shift_start_at: '2026-12-20T14:00:00.000Z',
  shift_end_at: '2026-12-20T22:00:00.000Z',
  timezone: 'America/New_York',
  location_name: null,
  service_type_name: null,
  note: null,
  created_at,
})

describe('what I may do with a swap request', () => {
  it.each<[string, SwapRequest, string, boolean, boolean, boolean]>([
    // name, request, role, accept, decline, withdraw
    ['mine, pending', swap('a', ME, 'st-b'), 'mine', false, false, true],
    ['mine, to anyone', swap('a', ME, null), 'mine', false, false, true],
    ['mine, accepted by the colleague', swap('a', ME, 'st-b', 'accepted_by_staff'), 'mine', false, false, true],
    ['mine, approved', swap('a', ME, 'st-b', 'approved'), 'mine', false, false, false],
    ['asking me', swap('a', 'st-b', ME), 'asked', true, true, false],
    ['asking me, already accepted', swap('a', 'st-b', ME, 'accepted_by_staff'), 'asked', false, false, false],
    ['asking anyone', swap('a', 'st-b', null), 'open', true, false, false],
    ['asking anyone, cancelled', swap('a', 'st-b', null, 'cancelled'), 'open', false, false, false],
    ['asking someone else', swap('a', 'st-b', 'st-c'), 'other', false, false, false],
  ])('%s', (_name, s, role, accept, decline, withdraw) => {
    expect(swapRole(s, ME)).toBe(role)
    expect(canAccept(s, ME)).toBe(accept)
    expect(canDecline(s, ME)).toBe(decline)
    expect(canWithdrawSwap(s, ME)).toBe(withdraw)
  })
})

describe('orderSwaps', () => {
  it('puts requests waiting for my answer first, each part newest first', () => {
    const list = [
      swap('old-mine', ME, null, 'pending', '2026-12-01T10:00:00.000Z'),
      swap('old-ask', 'st-b', ME, 'pending', '2026-12-02T10:00:00.000Z'),
      swap('new-mine', ME, 'st-b', 'pending', '2026-12-05T10:00:00.000Z'),
      swap('new-open', 'st-c', null, 'pending', '2026-12-04T10:00:00.000Z'),
    ]
    expect(orderSwaps(list, ME).map((s) => s.id)).toEqual(['new-open', 'old-ask', 'new-mine', 'old-mine'])
  })
})

describe('swappableShifts', () => {
  const shift = (id: string, start_at: string, status = 'published'): MyShift => ({
    id,
    start_at,
    end_at: '2026-12-30T00:00:00.000Z',
    timezone: 'America/New_York',
    status,
    location: null,
    client_name: null,
    service_type_name: null,
    notes: null,
    break_minutes: null,
    clock_state: 'out',
  })
  it('keeps published shifts not started and not already offered, soonest first', () => {
    const shifts = [
      shift('later', '2026-12-22T14:00:00.000Z'),
      shift('started', '2026-12-16T09:00:00.000Z'),
      shift('soon', '2026-12-17T14:00:00.000Z'),
      shift('cancelled', '2026-12-18T14:00:00.000Z', 'cancelled'),
      shift('offered', '2026-12-19T14:00:00.000Z'),
      shift('offer-declined', '2026-12-20T14:00:00.000Z'),
    ]
    const swaps = [
      { ...swap('x', ME, null), shift_id: 'offered' },
      { ...swap('y', ME, 'st-b', 'declined_by_staff'), shift_id: 'offer-declined' },
    ]
    expect(swappableShifts(shifts, swaps, ME, new Date('2026-12-16T12:00:00.000Z')).map((s) => s.id)).toEqual([
      'soon',
      'offer-declined',
      'later',
    ])
  })
})
