import { describe, expect, it } from 'vitest'
import { shift } from '../board/boardFixtures.test-util'
import { confirmLabel, deleteNote, dialogTitle, reasonToSend, scopeChoices, shiftLine } from './cancelDialogText'

describe('cancel and delete dialog texts', () => {
  it.each([
    ['cancel', 'Cancel shift', 'Only this occurrence is cancelled'],
    ['delete', 'Delete shift', 'Only this occurrence is deleted'],
  ] as const)('%s mode', (mode, title, firstDescription) => {
    expect(dialogTitle(mode)).toBe(title)
    expect(confirmLabel(mode)).toBe(title)
    expect(scopeChoices(mode).map((choice) => [choice.value, choice.label, choice.description])).toEqual([
      ['this_only', 'This shift only', firstDescription],
      ['this_and_future', 'This and following shifts', 'This occurrence and all future ones in the series'],
      ['all_in_series', 'All shifts in series', 'Every future occurrence in the series'],
    ])
  })

  it.each([
    [
      false,
      "Deleting removes the shift from the schedule permanently. Shifts with business activity — clock events, payroll or billing approval, in progress or completed — can't be deleted.",
    ],
    [
      true,
      "Deleting removes the shift from the schedule permanently. Shifts with business activity — clock events, payroll or billing approval, in progress or completed — can't be deleted; a series can only be deleted from after its last shift with business activity.",
    ],
  ])('delete note for a series: %s', (isSeries, note) => {
    expect(deleteNote(isSeries)).toBe(note)
  })

  it.each([
    ['cancel', 'Client away', 'Client away'],
    ['cancel', '', null],
    ['cancel', '   ', null],
    ['delete', 'Client away', null],
  ] as const)('%s with reason %j sends %j', (mode, text, sent) => {
    expect(reasonToSend(mode, text)).toBe(sent)
  })

  it('names the shift in its zone', () => {
    const s = shift({ id: 's', start_at: '2026-03-02T14:00:00.000Z', end_at: '2026-03-02T22:30:00.000Z' })
    expect(shiftLine(s, 'America/New_York')).toBe('Mon, Mar 2 at 9:00 AM – 5:30 PM')
    expect(shiftLine(s, 'Asia/Tokyo')).toBe('Mon, Mar 2 at 11:00 PM – 7:30 AM GMT+9')
  })
})
