import { beforeAll, describe, expect, it } from 'vitest'
import type { Shift } from '../types'
import { OPEN_ROW } from './boardIndex'
import { loadTestZones, localDays, shift } from './boardFixtures.test-util'
import { dropConfirmationMessage, missingSkillsText } from './dropConfirmation'
import { asksSeriesScope, canDrag, dropCalls, encodeDragPayload, planDrop, type DropProposal } from './dropPlan'

beforeAll(loadTestZones)

const NAMES = new Map([
  ['ann', 'Ann Lee'],
  ['bo', 'Bo Diaz'],
])
const day = (date: string) => localDays(date, 1)[0] as Date

// Friday 6 March 2026, 9:00–17:00 in New York (standard time; summer time starts Sunday 8 March).
const FRIDAY = shift({ id: 'fri', start_at: '2026-03-06T14:00:00.000Z', end_at: '2026-03-06T22:00:00.000Z' })
// Saturday 22:00 EST to Sunday 06:00 EDT: seven hours of real time.
const OVERNIGHT = shift({ id: 'night', start_at: '2026-03-08T03:00:00.000Z', end_at: '2026-03-08T10:00:00.000Z' })
// Friday 27 March, 9:00–17:00 in London (GMT; British summer time starts Sunday 29 March).
const LONDON = shift({ id: 'lon', location_id: 'lon', start_at: '2026-03-27T09:00:00.000Z', end_at: '2026-03-27T17:00:00.000Z' })
const SERIES = shift({ id: 'ser', series_id: 'x1', start_at: '2026-03-06T14:00:00.000Z', client_id: 'c1', notes: 'Keys' })
const DONE = shift({ id: 'done', status: 'completed', start_at: '2026-03-06T14:00:00.000Z' })
const CANCELLED = shift({ id: 'gone', status: 'cancelled', start_at: '2026-03-06T14:00:00.000Z' })
const BY_ID = new Map<string, Shift>([FRIDAY, OVERNIGHT, LONDON, SERIES, DONE, CANCELLED].map((s) => [s.id, s]))

function drop(shiftId: string, fromRow: string, row: string, date: string, saveRunning = false) {
  return planDrop({ payloadText: encodeDragPayload({ shiftId, fromRow }), row, day: day(date) }, BY_ID, saveRunning)
}

describe('drop plan', () => {
  it.each([
    // name, shift, from row, to row, day, new start, new end, from staff, to staff, message
    ['another day, same row', 'fri', 'ann', 'ann', '2026-03-04', '2026-03-04T14:00:00.000Z', '2026-03-04T22:00:00.000Z', null, null,
      'Move it from Fri, Mar 6 to Wed, Mar 4 (9:00am–5:00pm).'],
    ['across the spring-forward change: same clock time, same length', 'fri', 'ann', 'ann', '2026-03-09',
      '2026-03-09T13:00:00.000Z', '2026-03-09T21:00:00.000Z', null, null, 'Move it from Fri, Mar 6 to Mon, Mar 9 (9:00am–5:00pm).'],
    ['a shift spanning the change keeps its real length, not its end on the clock', 'night', OPEN_ROW, OPEN_ROW, '2026-03-06',
      '2026-03-07T03:00:00.000Z', '2026-03-07T10:00:00.000Z', null, null, 'Move it from Sat, Mar 7 to Fri, Mar 6 (10:00pm–5:00am).'],
    ['in the location zone, with its suffix', 'lon', 'ann', 'ann', '2026-03-30', '2026-03-30T08:00:00.000Z',
      '2026-03-30T16:00:00.000Z', null, null, 'Move it from Fri, Mar 27 to Mon, Mar 30 (9:00am–5:00pm GMT+1).'],
    ['another row, same day', 'fri', 'ann', 'bo', '2026-03-06', null, null, 'ann', 'bo', 'Reassign it from Ann Lee to Bo Diaz.'],
    ['to the open row', 'fri', 'ann', OPEN_ROW, '2026-03-06', null, null, 'ann', null, 'Unassign Ann Lee — the shift becomes open.'],
    ['from the open row', 'fri', OPEN_ROW, 'bo', '2026-03-06', null, null, null, 'bo', 'Assign it to Bo Diaz.'],
    ['another day and row', 'fri', 'ann', 'bo', '2026-03-05', '2026-03-05T14:00:00.000Z', '2026-03-05T22:00:00.000Z', 'ann', 'bo',
      'Move it from Fri, Mar 6 to Thu, Mar 5 (9:00am–5:00pm). Reassign it from Ann Lee to Bo Diaz.'],
    ['a from-staff without a name counts as unset in the text', 'fri', 'ghost', 'bo', '2026-03-06', null, null, 'ghost', 'bo',
      'Assign it to Bo Diaz.'],
  ] as const)('%s', (_, id, fromRow, row, date, start, end, fromStaff, toStaff, message) => {
    const proposal = drop(id, fromRow, row, date) as DropProposal
    expect(proposal.move?.newStartAt ?? null).toBe(start)
    expect(proposal.move?.newEndAt ?? null).toBe(end)
    expect([proposal.fromStaffId, proposal.toStaffId]).toEqual([fromStaff, toStaff])
    expect(dropConfirmationMessage(proposal, NAMES)).toBe(message)
  })

  it.each([
    ['its own cell', encodeDragPayload({ shiftId: 'fri', fromRow: 'ann' }), false],
    ['text that is not JSON', 'fri', false],
    ['JSON of another shape', '{"id":"fri"}', false],
    ['JSON null', 'null', false],
    ['a shift not in the list', encodeDragPayload({ shiftId: 'nope', fromRow: 'ann' }), false],
    ['a completed shift', encodeDragPayload({ shiftId: 'done', fromRow: 'ann' }), false],
    ['a cancelled shift', encodeDragPayload({ shiftId: 'gone', fromRow: 'ann' }), false],
    ['any drop while a save runs', encodeDragPayload({ shiftId: 'fri', fromRow: 'ann' }), true],
  ])('ignores %s', (_, payloadText, saveRunning) => {
    const row = saveRunning ? 'bo' : 'ann'
    expect(planDrop({ payloadText, row, day: day('2026-03-06') }, BY_ID, saveRunning)).toBeNull()
  })

  it('asks for the series scope only when a series shift changes day', () => {
    expect(asksSeriesScope(drop('ser', 'ann', 'ann', '2026-03-05') as DropProposal)).toBe(true)
    expect(asksSeriesScope(drop('ser', 'ann', 'bo', '2026-03-06') as DropProposal)).toBe(false)
    expect(asksSeriesScope(drop('ser', 'ann', 'bo', '2026-03-05') as DropProposal)).toBe(true)
    expect(asksSeriesScope(drop('fri', 'ann', 'ann', '2026-03-05') as DropProposal)).toBe(false)
  })
})

describe('drop calls', () => {
  it('moves, then assigns the new person, then unassigns the old one; only the move has a scope', () => {
    const calls = dropCalls(drop('ser', 'ann', 'bo', '2026-03-05') as DropProposal, 'this_and_future')
    expect(calls).toEqual([
      {
        kind: 'update',
        shiftId: 'ser',
        body: {
          start_at: '2026-03-05T14:00:00.000Z',
          end_at: '2026-03-05T22:00:00.000Z',
          client_id: 'c1',
          notes: 'Keys',
          break_minutes: null,
          scope: 'this_and_future',
        },
      },
      { kind: 'assign', shiftId: 'ser', staffId: 'bo' },
      { kind: 'unassign', shiftId: 'ser', staffId: 'ann' },
    ])
    expect(Object.keys(calls[0]?.kind === 'update' ? calls[0].body : {})).not.toContain('segments')
  })

  it.each([
    ['row only', 'fri', 'ann', 'bo', '2026-03-06', ['assign bo', 'unassign ann']],
    ['to the open row', 'fri', 'ann', OPEN_ROW, '2026-03-06', ['unassign ann']],
    ['from the open row', 'fri', OPEN_ROW, 'bo', '2026-03-06', ['assign bo']],
    ['day only', 'fri', 'ann', 'ann', '2026-03-05', ['update']],
    ['day, to the open row', 'fri', 'ann', OPEN_ROW, '2026-03-05', ['update', 'unassign ann']],
  ])('%s', (_, id, fromRow, row, date, expected) => {
    const calls = dropCalls(drop(id, fromRow, row, date) as DropProposal, 'this_only')
    expect(calls.map((c) => (c.kind === 'update' ? 'update' : `${c.kind} ${c.staffId}`))).toEqual(expected)
  })
})

describe('dragging', () => {
  it.each([
    ['published', null, true],
    ['draft', 'other', true],
    ['in_progress', null, true],
    ['missed', null, true],
    ['completed', null, false],
    ['cancelled', null, false],
    ['published', 'fri', false],
  ])('a %s card with %s saving: %s', (status, saving, draggable) => {
    expect(canDrag({ ...FRIDAY, status }, saving)).toBe(draggable)
  })
})

describe('missing skills bar', () => {
  it.each([
    [[], null],
    [['CPR'], 'Assigned, but missing skills: CPR'],
    [['CPR', 'Driving'], 'Assigned, but missing skills: CPR, Driving'],
  ])('%j', (missing, text) => expect(missingSkillsText(missing)).toBe(text))
})
