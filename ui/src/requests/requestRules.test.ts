import { describe, expect, it } from 'vitest'
import type { ClaimRow, SwapRequest, TimeOffRequest } from './api'
import {
  chipCounts,
  claimHaystack,
  claimPill,
  DECISION_CHIPS,
  decisionInChip,
  filterRows,
  matchesSearch,
  requestCounts,
  SWAP_CHIPS,
  swapHaystack,
  swapInChip,
  swapPill,
  timeOffHaystack,
  timeOffKindLabel,
  timeOffPill,
  type DecisionChip,
  type SwapChip,
} from './requestRules'

function swap(over: Partial<SwapRequest> = {}): SwapRequest {
  return {
    id: 's1',
    status: 'pending',
    requester_name: 'Ann Lee',
    target_name: null,
    shift_start_at: '2026-03-02T14:00:00.000Z',
    shift_end_at: '2026-03-02T22:00:00.000Z',
    timezone: 'America/New_York',
    location_name: null,
    service_type_name: null,
    service_type_color: null,
    note: null,
    created_at: '2026-03-01T10:00:00.000Z',
    ...over,
  }
}

function claim(over: Partial<ClaimRow> = {}): ClaimRow {
  return {
    id: 'c1',
    shift_id: 'sh1',
    staff_name: 'Bo Diaz',
    status: 'pending',
    note: null,
    outside_availability: false,
    would_exceed_weekly_limit: false,
    start_at: '2026-03-02T14:00:00.000Z',
    end_at: '2026-03-02T22:00:00.000Z',
    timezone: null,
    location_name: null,
    service_type_name: null,
    service_type_color: null,
    created_at: '2026-03-01T10:00:00.000Z',
    ...over,
  }
}

function timeOff(over: Partial<TimeOffRequest> = {}): TimeOffRequest {
  return {
    id: 't1',
    staff_name: 'Cy Park',
    kind: 'vacation',
    reason: null,
    start_date: '2026-03-02',
    end_date: '2026-03-02',
    conflicting_shift_count: 0,
    status: 'pending',
    created_at: '2026-03-01T10:00:00.000Z',
    ...over,
  }
}

describe('status pills', () => {
  it.each([
    [swapPill, 'pending', 'Awaiting Staff', 'yellow'],
    [swapPill, 'accepted_by_staff', 'Staff Accepted', 'blue'],
    [swapPill, 'declined_by_staff', 'Staff Declined', 'grey'],
    [swapPill, 'approved', 'Approved', 'green'],
    [swapPill, 'rejected', 'Rejected', 'red'],
    [swapPill, 'cancelled', 'Cancelled', 'light-grey'],
    [swapPill, 'on_hold', 'on_hold', 'grey'],
    [claimPill, 'pending', 'Pending', 'yellow'],
    [claimPill, 'approved', 'Approved', 'green'],
    [claimPill, 'declined', 'Declined', 'red'],
    [claimPill, 'cancelled', 'Cancelled', 'grey'],
    [claimPill, 'expired', 'Expired', 'grey'],
    [claimPill, 'rejected', 'rejected', 'grey'],
    [timeOffPill, 'pending', 'Pending', 'yellow'],
    [timeOffPill, 'approved', 'Approved', 'green'],
    [timeOffPill, 'declined', 'Declined', 'red'],
    [timeOffPill, 'cancelled', 'Cancelled', 'grey'],
    [timeOffPill, 'expired', 'expired', 'grey'],
    // Inherited object members are not statuses.
    [timeOffPill, 'toString', 'toString', 'grey'],
  ])('%o %s → "%s" %s', (pill, status, label, tone) => {
    expect(pill(status)).toEqual({ label, tone })
  })

  it.each([
    ['vacation', 'Vacation'],
    ['sick', 'Sick'],
    ['personal', 'Personal'],
    ['other', 'Other'],
    ['jury_duty', 'jury_duty'],
  ])('time-off kind %s reads "%s"', (kind, label) => {
    expect(timeOffKindLabel(kind)).toBe(label)
  })
})

describe('counts of requests awaiting a decision', () => {
  it('counts swaps awaiting staff or accepted by them, and pending claims and time off', () => {
    const counts = requestCounts(
      ['pending', 'accepted_by_staff', 'declined_by_staff', 'approved', 'rejected', 'cancelled'].map((status) => ({ status })),
      ['pending', 'pending', 'approved', 'expired'].map((status) => ({ status })),
      ['pending', 'declined'].map((status) => ({ status })),
    )
    expect(counts).toEqual({ swaps: 2, claims: 2, timeOff: 1, total: 5 })
  })

  it('is zero for empty lists', () => {
    expect(requestCounts([], [], [])).toEqual({ swaps: 0, claims: 0, timeOff: 0, total: 0 })
  })
})

describe('status chips', () => {
  it.each<[string, SwapChip, boolean]>([
    ['pending', 'review', true],
    ['accepted_by_staff', 'review', true],
    ['declined_by_staff', 'review', false],
    ['approved', 'review', false],
    ['approved', 'approved', true],
    ['rejected', 'approved', false],
    ['rejected', 'rejected', true],
    ['cancelled', 'all', true],
    ['cancelled', 'rejected', false],
  ])('swap %s under %s: %s', (status, chip, shown) => {
    expect(swapInChip(status, chip)).toBe(shown)
  })

  it.each<[string, DecisionChip, boolean]>([
    ['pending', 'pending', true],
    ['approved', 'pending', false],
    ['approved', 'approved', true],
    ['declined', 'declined', true],
    ['expired', 'declined', false],
    ['expired', 'all', true],
  ])('claim or time off %s under %s: %s', (status, chip, shown) => {
    expect(decisionInChip(status, chip)).toBe(shown)
  })

  it('opens each tab on its first chip', () => {
    expect(SWAP_CHIPS.map((c) => c.label)).toEqual(['Needs Review', 'All', 'Approved', 'Rejected'])
    expect(DECISION_CHIPS.map((c) => c.label)).toEqual(['Pending', 'All', 'Approved', 'Declined'])
  })

  it('counts rows per chip whatever the search', () => {
    const rows = ['pending', 'accepted_by_staff', 'approved', 'approved', 'cancelled'].map((status) => ({ status }))
    expect(chipCounts(rows, SWAP_CHIPS, swapInChip)).toEqual({ review: 2, all: 5, approved: 2, rejected: 0 })
  })
})

describe('search', () => {
  it.each([
    ['', true],
    ['   ', true],
    ['  ann  ', true],
    ['ANN', true],
    ['lee ann', false],
    ['zed', false],
  ])('"%s" in "ann lee": %s', (search, hit) => {
    expect(matchesSearch('ann lee', search)).toBe(hit)
  })

  it.each([
    ['requester', swap({ requester_name: 'Ann Lee' }), 'ann', true],
    ['covering colleague', swap({ target_name: 'Dee Moss' }), 'moss', true],
    ['location', swap({ location_name: 'Harbour House' }), 'harbour', true],
    ['service type', swap({ service_type_name: 'Night care' }), 'night', true],
    ['note', swap({ note: 'Family wedding' }), 'wedding', true],
    ['status is not searched', swap({ status: 'pending' }), 'pending', false],
  ])('swaps match on the %s', (_, row, search, hit) => {
    expect(matchesSearch(swapHaystack(row), search)).toBe(hit)
  })

  it.each([
    ['claimant', claim({ staff_name: 'Bo Diaz' }), 'diaz', true],
    ['location', claim({ location_name: 'Pier 4' }), 'pier', true],
    ['service type', claim({ service_type_name: 'Cleaning' }), 'clean', true],
    ['note', claim({ note: 'Can stay late' }), 'late', true],
  ])('claims match on the %s', (_, row, search, hit) => {
    expect(matchesSearch(claimHaystack(row), search)).toBe(hit)
  })

  it.each([
    ['staff name', timeOff({ staff_name: 'Cy Park' }), 'park', true],
    ['kind', timeOff({ kind: 'sick' }), 'sick', true],
    ['reason', timeOff({ reason: 'Dentist' }), 'dentist', true],
    ['dates are not searched', timeOff(), '2026', false],
  ])('time off matches on the %s', (_, row, search, hit) => {
    expect(matchesSearch(timeOffHaystack(row), search)).toBe(hit)
  })

  it('keeps rows in both the chip and the search, in order', () => {
    const rows = [
      swap({ id: 'a', requester_name: 'Ann', status: 'pending' }),
      swap({ id: 'b', requester_name: 'Ann', status: 'approved' }),
      swap({ id: 'c', requester_name: 'Bo', status: 'accepted_by_staff' }),
      swap({ id: 'd', requester_name: 'Anna', status: 'accepted_by_staff' }),
    ]
    expect(filterRows(rows, 'review', swapInChip, swapHaystack, 'ann').map((r) => r.id)).toEqual(['a', 'd'])
    expect(filterRows(rows, 'all', swapInChip, swapHaystack, '').map((r) => r.id)).toEqual(['a', 'b', 'c', 'd'])
  })
})
