import { describe, expect, it } from 'vitest'
import { detailRow } from './testRows'
import { initialsOf, rowDateText, rowTimeText, staffCell, workedBadge } from './rowDisplay'

// The device zone is America/New_York (vitest.config.ts).

describe('row display', () => {
  it.each([
    // Same clock as the device: no suffix.
    ['America/New_York', 'Mon, Mar 2', '9:00 AM – 5:00 PM'],
    ['Europe/London', 'Mon, Mar 2', '2:00 PM – 10:00 PM GMT'],
    ['Asia/Tokyo', 'Mon, Mar 2', '11:00 PM – 7:00 AM GMT+9'],
  ])('in %s the row reads %s, %s', (zone, date, time) => {
    const row = detailRow({ shift_id: 'a' })
    expect(rowDateText(row, zone)).toBe(date)
    expect(rowTimeText(row, zone)).toBe(time)
  })

  it('dates a shift by its own zone across midnight', () => {
    expect(rowDateText(detailRow({ shift_id: 'a', start_at: '2026-03-03T02:00:00.000Z' }), 'America/New_York')).toBe('Mon, Mar 2')
    expect(rowDateText(detailRow({ shift_id: 'a', start_at: '2026-03-03T02:00:00.000Z' }), 'UTC')).toBe('Tue, Mar 3')
  })

  it.each([
    [null, null, { text: '—', tone: null }],
    ['2026-03-02T14:02:00.000Z', null, { text: 'Clocked in', tone: 'blue', title: 'Clocked in, not yet clocked out' }],
    ['2026-03-02T14:00:00.000Z', '2026-03-02T22:12:00.000Z', { text: 'Long +12m', tone: 'amber', title: 'Worked 8.20h vs 8.00h scheduled' }],
    ['2026-03-02T14:00:00.000Z', '2026-03-02T22:10:00.000Z', { text: 'On time', tone: 'green', title: 'Worked 8.17h vs 8.00h scheduled' }],
    ['2026-03-02T15:00:00.000Z', '2026-03-02T21:30:00.000Z', { text: 'Short \u22121h 30m', tone: 'orange', title: 'Worked 6.50h vs 8.00h scheduled' }],
  ])('worked %s to %s', (actualStart, actualEnd, badge) => {
    expect(workedBadge(detailRow({ shift_id: 'a', actual_start_at: actualStart, actual_end_at: actualEnd }))).toEqual(badge)
  })

  it.each([
    [null, false, { kind: 'unassigned' }],
    ['', true, { kind: 'open' }],
    ['Ann Lee', true, { kind: 'staff', people: [{ name: 'Ann Lee', initials: 'AL' }], more: 0 }],
  ] as const)('staff %j (open %s)', (names, open, cell) => {
    expect(staffCell({ staff_names: names, open_for_pickup: open })).toEqual(cell)
  })

  it('five staff show four initials and +1', () => {
    const cell = staffCell({ staff_names: 'Ann Lee, Bo Diaz, Cher, Dee Dee Ray, Eve Po', open_for_pickup: false })
    expect(cell.kind === 'staff' && cell.people.map((p) => p.initials)).toEqual(['AL', 'BD', 'C', 'DR'])
    expect(cell.kind === 'staff' && cell.more).toBe(1)
    expect(initialsOf('  mary  ann smith ')).toBe('MS')
  })
})
