import type { ClockEventType, ClockState, MyShift } from './types'

// Which clock buttons a shift card offers. The service enforces the order
// (in, breaks, out) and the organisation's early clock-in window; the card
// only avoids offering what cannot be right.

/**
 * How long before the start the clock-in button appears when the
 * organisation's window is unknown (its settings could not be read): wide
 * enough for any usual window, and the service still decides.
 */
export const CLOCK_IN_SHOWN_BEFORE_START_MS = 2 * 60 * 60 * 1000

export interface ClockAction {
  type: ClockEventType
  label: string
  busyLabel: string
}

const ACTIONS: Record<ClockEventType, ClockAction> = {
  clock_in: { type: 'clock_in', label: 'Clock in', busyLabel: 'Clocking in…' },
  clock_out: { type: 'clock_out', label: 'Clock out', busyLabel: 'Clocking out…' },
  break_start: { type: 'break_start', label: 'Start break', busyLabel: 'Starting break…' },
  break_end: { type: 'break_end', label: 'End break', busyLabel: 'Ending break…' },
}

const CLOCKABLE = new Set(['published', 'in_progress'])

/**
 * Buttons for the caller's own shift. While in or on a break they always show,
 * so a late clock-out stays possible; clocking in needs a live shift that
 * has not ended and starts within `earlyClockInMinutes` (null: unknown, the
 * wider fallback above).
 */
export function clockActions(
  shift: Pick<MyShift, 'clock_state' | 'status' | 'start_at' | 'end_at'>,
  now: Date,
  breaksEnabled: boolean,
  earlyClockInMinutes: number | null = null,
): ClockAction[] {
  switch (shift.clock_state) {
    case 'on_break':
      return [ACTIONS.break_end]
    case 'in':
      return breaksEnabled ? [ACTIONS.break_start, ACTIONS.clock_out] : [ACTIONS.clock_out]
    default: {
      if (!CLOCKABLE.has(shift.status)) return []
      const t = now.getTime()
      const shownBefore =
        earlyClockInMinutes === null ? CLOCK_IN_SHOWN_BEFORE_START_MS : earlyClockInMinutes * 60_000
      const opens = Date.parse(shift.start_at) - shownBefore
      return t >= opens && t < Date.parse(shift.end_at) ? [ACTIONS.clock_in] : []
    }
  }
}

/** The state line of a shift card; null while clocked out. */
export function clockStateText(state: ClockState): string | null {
  if (state === 'in') return 'Clocked in'
  if (state === 'on_break') return 'On break'
  return null
}

/** Breaks are never fenced; clocking in and out are. */
export function isFenced(type: ClockEventType): boolean {
  return type === 'clock_in' || type === 'clock_out'
}
