import { describe, expect, it } from 'vitest'
import { groupByDay, twoWeekWindow } from './shiftDays'

describe('twoWeekWindow', () => {
  it.each([
    // [today, zone, from, to]
    ['2026-12-16', 'America/New_York', '2026-12-14T05:00:00.000Z', '2026-12-28T05:00:00.000Z'], // Wednesday
    ['2026-12-14', 'America/New_York', '2026-12-14T05:00:00.000Z', '2026-12-28T05:00:00.000Z'], // Monday itself
    ['2026-12-20', 'America/New_York', '2026-12-14T05:00:00.000Z', '2026-12-28T05:00:00.000Z'], // Sunday ends the week
    ['2027-01-01', 'Europe/Berlin', '2026-12-27T23:00:00.000Z', '2027-01-10T23:00:00.000Z'], // across the year
    // Clocks go forward on 8 March: the window is 14 calendar days, not 336 hours.
    ['2026-03-04', 'America/New_York', '2026-03-02T05:00:00.000Z', '2026-03-16T04:00:00.000Z'],
  ])('%s in %s', (today, zone, from, to) => {
    expect(twoWeekWindow(today, zone)).toEqual({ from, to })
  })
})

describe('groupByDay', () => {
  const shift = (id: string, start_at: string, timezone = 'America/New_York') => ({ id, start_at, timezone })

  // 20:00 on the 16th in New York: already 02:00 on the 17th in Berlin.
  const NOW = '2026-12-17T01:00:00.000Z'

  it('groups by the start date in each shift’s own zone, days and shifts in time order', () => {
    const groups = groupByDay(
      [
        shift('late', '2026-12-17T20:00:00.000Z'),
        shift('early', '2026-12-17T14:00:00.000Z'),
        // 23:30 in New York on the 16th is already the 17th in Berlin.
        shift('berlin', '2026-12-17T04:30:00.000Z', 'Europe/Berlin'),
        shift('ny-night', '2026-12-17T04:30:00.000Z'),
        shift('next-week', '2026-12-22T14:00:00.000Z'),
      ],
      NOW,
    )
    // The Berlin shift starts today in Berlin: "Today" is judged where the shift is worked.
    expect(groups.map((g) => [g.date, g.label, g.items.map((s) => s.id)])).toEqual([
      ['2026-12-17', 'Today', ['berlin', 'ny-night']],
      ['2026-12-17', 'Tomorrow', ['early', 'late']],
      ['2026-12-22', 'Tue 22 Dec', ['next-week']],
    ])
  })

  it('calls a shift under way "Today" when its zone is a day ahead of the phone', () => {
    const groups = groupByDay([shift('utc-now', '2026-12-17T00:50:00.000Z', 'UTC')], NOW)
    expect(groups.map((g) => g.label)).toEqual(['Today'])
  })

  it('gives no groups for no shifts', () => {
    expect(groupByDay([], NOW)).toEqual([])
  })
})
