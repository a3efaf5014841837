import type { MyShift, SwapRequest } from './types'

// How a swap request relates to the caller (by staff id) and what they may do with it.

export type SwapRole = 'mine' | 'asked' | 'open' | 'other'

export function swapRole(swap: SwapRequest, myStaffId: string): SwapRole {
  if (swap.requester_staff_id === myStaffId) return 'mine'
  if (swap.target_staff_id === myStaffId) return 'asked'
  if (swap.target_staff_id === null || swap.target_staff_id === undefined) return 'open'
  return 'other'
}

/** Accept: a pending request naming the caller, or naming nobody (then anyone but the requester). */
export function canAccept(swap: SwapRequest, myStaffId: string): boolean {
  const role = swapRole(swap, myStaffId)
  return swap.status === 'pending' && (role === 'asked' || role === 'open')
}

/** Decline: only the named colleague. */
export function canDecline(swap: SwapRequest, myStaffId: string): boolean {
  return swap.status === 'pending' && swapRole(swap, myStaffId) === 'asked'
}

/** Withdraw: the requester, until a manager has decided. */
export function canWithdrawSwap(swap: SwapRequest, myStaffId: string): boolean {
  return swapRole(swap, myStaffId) === 'mine' && (swap.status === 'pending' || swap.status === 'accepted_by_staff')
}

const HANDOVER_BLOCKING = new Set(['pending', 'accepted_by_staff'])

/** The caller's shifts that can still be handed over: live, not started, not already offered. */
export function swappableShifts(shifts: readonly MyShift[], swaps: readonly SwapRequest[], myStaffId: string, now: Date): MyShift[] {
  const offered = new Set(
    swaps
      .filter((s) => swapRole(s, myStaffId) === 'mine' && HANDOVER_BLOCKING.has(s.status) && s.shift_id !== undefined)
      .map((s) => s.shift_id),
  )
  return shifts
    .filter((s) => s.status === 'published' && Date.parse(s.start_at) > now.getTime() && !offered.has(s.id))
    .sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at))
}

/** Requests needing the caller's answer first, then the rest, each newest first. */
export function orderSwaps(swaps: readonly SwapRequest[], myStaffId: string): SwapRequest[] {
  const needsAnswer = (s: SwapRequest) => (canAccept(s, myStaffId) ? 0 : 1)
  return [...swaps].sort((a, b) => needsAnswer(a) - needsAnswer(b) || Date.parse(b.created_at) - Date.parse(a.created_at))
}
