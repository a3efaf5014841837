import { describe, expect, it } from 'vitest'
import { shift } from '../board/boardFixtures.test-util'
import type { ClockEvent } from './clockApi'
import {
  adjustedTitle,
  breakOverruns,
  canMarkNoShow,
  clockStateOf,
  eventTypeLabel,
  headerTexts,
  pickupBoxDisabled,
  pickupHint,
  pickupSectionShown,
  statusButtons,
  statusPill,
} from './panelRules'

function event(over: Partial<ClockEvent> & { id: string; event_type: string; occurred_at: string }): ClockEvent {
  return {
    staff_id: 'ann',
    staff_name: 'Ann Lee',
    is_adjusted: false,
    original_occurred_at: null,
    adjusted_by_name: null,
    ...over,
  }
}

describe('status row', () => {
  it.each([
    ['draft', { publish: true, cancel: true, delete: true }, 'Draft', 'grey'],
    ['published', { publish: false, cancel: true, delete: true }, 'Published', 'blue'],
    ['in_progress', { publish: false, cancel: true, delete: false }, 'In progress', 'amber'],
    ['completed', { publish: false, cancel: false, delete: false }, 'Completed', 'green'],
    ['missed', { publish: false, cancel: true, delete: true }, 'Missed', 'rose'],
    ['cancelled', { publish: false, cancel: false, delete: true }, 'Cancelled', 'red'],
  ])('%s offers %j', (status, buttons, label, tone) => {
    expect(statusButtons(status)).toEqual(buttons)
    expect(statusPill(status)).toEqual({ label, tone })
  })
})

describe('clock state and no-show', () => {
  const events = [
    event({ id: '1', event_type: 'clock_in', occurred_at: '2026-03-02T14:00:00.000Z' }),
    event({ id: '2', staff_id: 'bo', event_type: 'clock_in', occurred_at: '2026-03-02T14:01:00.000Z' }),
    event({ id: '3', staff_id: 'bo', event_type: 'break_start', occurred_at: '2026-03-02T16:00:00.000Z' }),
  ]

  it('takes the last event of the member as received', () => {
    expect(clockStateOf(events, 'ann')).toBe('in')
    expect(clockStateOf(events, 'bo')).toBe('out')
    expect(clockStateOf(events, 'cy')).toBeNull()
  })

  const started = shift({ id: 's', start_at: '2026-03-02T14:00:00.000Z' })
  const now = Date.parse('2026-03-02T15:00:00.000Z')
  it.each([
    ['offered after the start for someone with no event', true, null, started, now, true],
    ['not without shifts.edit', false, null, started, now, false],
    ['not for someone clocked in', true, 'in', started, now, false],
    ['not for someone clocked out', true, 'out', started, now, false],
    ['not before the start', true, null, started, Date.parse('2026-03-02T13:59:00.000Z'), false],
    ['not at the very start', true, null, started, Date.parse('2026-03-02T14:00:00.000Z'), false],
    ['not on a cancelled shift', true, null, { ...started, status: 'cancelled' }, now, false],
  ] as const)('%s', (_name, canEdit, clock, target, at, expected) => {
    expect(canMarkNoShow(canEdit, clock, target, at)).toBe(expected)
  })
})

describe('open-shift pickup', () => {
  it.each([
    ['no staff, closed', 0, false, false, 'Turn on to let staff claim this shift.'],
    ['two staff, closed: cannot open', 2, false, true, 'Staff assigned — not claimable.'],
    ['staff and still open: can turn off', 2, true, false, 'Staff assigned — not claimable.'],
    ['open', 0, true, false, 'Eligible staff can claim this shift from the mobile app.'],
  ])('%s', (_name, assigned, open, disabled, hint) => {
    expect(pickupBoxDisabled(assigned, open)).toBe(disabled)
    expect(pickupHint(assigned, open, 'published')).toBe(hint)
  })

  it('tells that a draft is claimable only once published', () => {
    expect(pickupHint(0, true, 'draft')).toBe(
      "Eligible staff can claim this shift from the mobile app once it's published.",
    )
  })

  it.each([
    [true, 'published', true],
    [true, 'draft', true],
    [true, 'cancelled', false],
    [true, 'completed', false],
    [false, 'published', false],
  ])('section with canEdit %s on %s: %s', (canEdit, status, shown) => {
    expect(pickupSectionShown(canEdit, status)).toBe(shown)
  })
})

describe('texts', () => {
  it('writes the header in the shift zone, with a suffix away from the computer zone', () => {
    const overnight = shift({ id: 'n', start_at: '2026-03-03T03:30:00.000Z', end_at: '2026-03-03T11:00:00.000Z' })
    expect(headerTexts(overnight, 'America/New_York')).toEqual({ date: 'Mon, Mar 2', time: '10:30 PM – 6:00 AM' })
    expect(headerTexts(overnight, 'Europe/London')).toEqual({ date: 'Tue, Mar 3', time: '3:30 AM – 11:00 AM GMT' })
  })

  it.each([
    ['clock_in', 'Clock In'],
    ['break_start', 'Break Start'],
    ['clock_out', 'Clock Out'],
  ])('event type %s reads %s', (type, label) => {
    expect(eventTypeLabel(type)).toBe(label)
  })

  it.each([
    ['with the corrector', '2026-03-02T14:05:00.000Z', 'Mo Ops', 'Original: 9:05 AM · adjusted by Mo Ops'],
    ['without the corrector', '2026-03-02T14:05:00.000Z', null, 'Original: 9:05 AM'],
    ['with no first time', null, null, 'Original: unknown'],
  ])('adjusted title %s', (_name, original, by, title) => {
    const adjusted = event({
      id: 'a',
      event_type: 'clock_in',
      occurred_at: '2026-03-02T14:00:00.000Z',
      is_adjusted: true,
      original_occurred_at: original,
      adjusted_by_name: by,
    })
    expect(adjustedTitle(adjusted, 'America/New_York')).toBe(title)
  })
})

describe('break allowance', () => {
  const at = (hhmm: string) => `2026-03-02T${hhmm}:00.000Z`
  it('adds paired breaks per person in time order and ignores unpaired ends and open breaks', () => {
    const events = [
      event({ id: '4', event_type: 'break_end', occurred_at: at('13:15') }),
      event({ id: '1', event_type: 'break_start', occurred_at: at('10:00') }),
      event({ id: '2', event_type: 'break_end', occurred_at: at('10:20') }),
      event({ id: '3', event_type: 'break_start', occurred_at: at('13:00') }),
      event({ id: '5', event_type: 'break_start', occurred_at: at('15:00') }),
      event({ id: '6', staff_id: 'bo', staff_name: 'Bo Diaz', event_type: 'break_end', occurred_at: at('09:00') }),
      event({ id: '7', staff_id: 'bo', staff_name: 'Bo Diaz', event_type: 'break_start', occurred_at: at('11:00') }),
      event({ id: '8', staff_id: 'bo', staff_name: 'Bo Diaz', event_type: 'break_end', occurred_at: at('11:30') }),
    ]
    expect(breakOverruns(events, 30)).toEqual([{ staffName: 'Ann Lee', minutes: 35 }])
    expect(breakOverruns(events, 29)).toEqual(
      expect.arrayContaining([
        { staffName: 'Ann Lee', minutes: 35 },
        { staffName: 'Bo Diaz', minutes: 30 },
      ]),
    )
    expect(breakOverruns(events, 29)).toHaveLength(2)
  })
})
