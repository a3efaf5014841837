import { describe, expect, it } from 'vitest'
import {
  createButtonLabel,
  draftTimeText,
  draftWhenText,
  isDraftReady,
  nameFor,
  pendingDraftCount,
  recurringAssignmentHint,
} from './draftRules'
import type { ShiftDraft } from './parseTypes'

const EMPTY: ShiftDraft = {
  staffId: null,
  staffName: null,
  locationId: null,
  serviceTypeId: null,
  startTime: null,
  endTime: null,
  rrule: null,
  date: null,
  notes: null,
}

const draft = (fields: Partial<ShiftDraft>): ShiftDraft => ({ ...EMPTY, ...fields })

describe('isDraftReady', () => {
  it.each([
    ['date and both times', { date: '2026-03-30', startTime: '09:00', endTime: '17:00' }, true],
    ['rule and both times', { rrule: 'FREQ=DAILY', startTime: '09:00', endTime: '17:00' }, true],
    ['rule and date both given', { rrule: 'FREQ=DAILY', date: '2026-03-30', startTime: '09:00', endTime: '17:00' }, true],
    ['no end time', { date: '2026-03-30', startTime: '09:00' }, false],
    ['no start time', { date: '2026-03-30', endTime: '17:00' }, false],
    ['empty start time', { date: '2026-03-30', startTime: '', endTime: '17:00' }, false],
    ['neither date nor rule', { startTime: '09:00', endTime: '17:00' }, false],
    ['empty date and empty rule', { date: '', rrule: '', startTime: '09:00', endTime: '17:00' }, false],
    ['nothing at all', {}, false],
  ])('%s → %s', (_case, fields, ready) => {
    expect(isDraftReady(draft(fields))).toBe(ready)
  })
})

describe('the create button', () => {
  const ready = draft({ date: '2026-03-30', startTime: '09:00', endTime: '17:00' })
  const notReady = draft({ date: '2026-03-30' })

  it.each([
    ['one ready draft', [ready], [], 'Create 1 shift'],
    ['two ready and one without a time', [ready, notReady, ready], [], 'Create 2 shifts'],
    ['none ready', [notReady], [], 'Create 0 shifts'],
    ['an empty answer', [], [], 'Create 0 shifts'],
    ['first of three already created', [ready, ready, ready], [0], 'Create 2 shifts'],
    ['every ready one created', [ready, notReady], [0], 'Create 0 shifts'],
  ])('%s reads %j', (_case, drafts, created, label) => {
    const count = pendingDraftCount(drafts, (index) => created.includes(index))
    expect(createButtonLabel(count, false)).toBe(label)
  })

  it('reads "Creating…" while creating, whatever the count', () => {
    expect(createButtonLabel(3, true)).toBe('Creating…')
  })
})

describe('card texts', () => {
  it.each([
    ['weekly rule with count', draft({ rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10', date: '2026-03-30' }), 'Weekly on Mon, Wed, 10×'],
    ['daily rule', draft({ rrule: 'FREQ=DAILY' }), 'Daily'],
    ['date as written', draft({ date: '2026-03-30' }), '2026-03-30'],
    ['no date', draft({}), '— no date —'],
  ])('when: %s', (_case, d, text) => {
    expect(draftWhenText(d)).toBe(text)
  })

  it.each([
    [draft({ startTime: '09:00', endTime: '17:00' }), '09:00–17:00'],
    [draft({ startTime: '22:00', endTime: '06:00' }), '22:00–06:00'],
    [draft({ startTime: '09:00' }), '— no time —'],
    [draft({ endTime: '17:00' }), '— no time —'],
  ])('time of %o is %j', (d, text) => {
    expect(draftTimeText(d)).toBe(text)
  })

  it.each([
    ['recurring with a named match', draft({ rrule: 'FREQ=DAILY', staffId: 's1', staffName: 'Jane Smith' }), 'Recurring — assign Jane Smith from each shift afterward.'],
    ['recurring, match without a name', draft({ rrule: 'FREQ=DAILY', staffId: 's1' }), 'Recurring — assign staff from each shift afterward.'],
    ['recurring, name not matched to staff', draft({ rrule: 'FREQ=DAILY', staffName: 'Jane' }), null],
    ['one-off with staff', draft({ date: '2026-03-30', staffId: 's1', staffName: 'Jane Smith' }), null],
  ])('assignment hint: %s', (_case, d, hint) => {
    expect(recurringAssignmentHint(d)).toBe(hint)
  })

  it.each([
    ['l1', 'Downtown'],
    ['l9', null],
    [null, null],
  ])('name of %j is %j', (id, name) => {
    expect(nameFor(id, [{ id: 'l1', name: 'Downtown' }])).toBe(name)
  })
})
