import { afterEach, describe, expect, it } from 'vitest'
import type { RosterRow } from '../reporting/api'
import {
  bucketLabel,
  formatMoney,
  formatMoneyCompact,
  hoursPerDay,
  marginCaption,
  shiftsPerService,
  sumDollars,
  topStaffHours,
  trendPercent,
  trendText,
} from './figures'

describe('trend badge', () => {
  it.each([
    ['no values', [], null],
    ['one bucket', [500], null],
    ['first half zero', [0, 0, 50], null],
    ['first half negative', [-20, 10, 40], null],
    ['even split', [100, 100, 150, 150], 50],
    // Half rounded down: the first part holds one of three.
    ['odd count', [100, 50, 50], 0],
    ['falling', [200, 100], -50],
    ['steady', [10, 10], 0],
  ])('%s', (_case, values, expected) => {
    expect(trendPercent(values)).toBe(expected)
  })

  it.each([
    [12.345, '+12.3%'],
    [0, '+0.0%'],
    [-50, '\u221250.0%'],
  ])('%d reads %s', (percent, text) => {
    expect(trendText(percent)).toBe(text)
  })
})

describe('money', () => {
  it.each([
    [12345.4, '$12,345'],
    [0, '$0'],
    [-100, '\u2212$100'],
    [-0.2, '$0'],
    [0.5, '$1'],
  ])('%d is shown as %s', (dollars, text) => {
    expect(formatMoney(dollars)).toBe(text)
  })

  it.each([
    // Added as dollars these make 3.4999999999999996, shown as $3.
    [[0.01, 2.01, 1.48], 3.5, '$4'],
    [[4652.5, -3394.88], 1257.62, '$1,258'],
    [[], 0, '$0'],
  ])('%j adds up to %d, shown as %s', (values, total, text) => {
    expect(sumDollars(values)).toBe(total)
    expect(formatMoney(sumDollars(values))).toBe(text)
  })

  it.each([
    [12345, '$12.3K'],
    [950, '$950'],
    [2_000_000, '$2M'],
  ])('axis %d reads %s', (dollars, text) => {
    expect(formatMoneyCompact(dollars)).toBe(text)
  })

  it.each([
    [0, 100, 'Margin \u00b7 0% of revenue'],
    [1000, 600, 'Margin \u00b7 40% of revenue'],
    [300, 400, 'Margin \u00b7 -33% of revenue'],
    [3, 1, 'Margin \u00b7 67% of revenue'],
  ])('revenue %d and cost %d give "%s"', (revenue, cost, caption) => {
    expect(marginCaption(revenue, cost)).toBe(caption)
  })
})

describe('chart data', () => {
  const savedZone = process.env.TZ
  afterEach(() => {
    process.env.TZ = savedZone
  })

  it.each([
    ['2026-03-05', 'day', 'Mar 5'],
    ['2026-03-02', 'week', 'Mar 2'],
    ['2026-03-01', 'month', 'Mar'],
  ] as const)('bucket %s (%s) is labelled %s', (date, bucket, label) => {
    expect(bucketLabel(date, bucket)).toBe(label)
  })

  const roster = (start_at: string, end_at: string, service_type_name: string | null = null): RosterRow => ({
    start_at,
    end_at,
    status: 'published',
    client_name: null,
    service_type_name,
    location_name: null,
    staff_names: null,
  })

  it.each(['America/Los_Angeles', 'Pacific/Honolulu', 'Asia/Tokyo', 'UTC'])(
    'sums hours per organisation day, labelled with that day, on a device in %s',
    (deviceZone) => {
      process.env.TZ = deviceZone
      const rows = [
        // 00:30 to 08:30 on 5 March in New York.
        roster('2026-03-05T05:30:00.000Z', '2026-03-05T13:30:00.000Z'),
        // 23:00 on 4 March to 01:20 on 5 March in New York: counted on its start day.
        roster('2026-03-05T04:00:00.000Z', '2026-03-05T06:20:00.000Z'),
        roster('2026-03-05T14:00:00.000Z', '2026-03-05T15:10:00.000Z'),
      ]
      expect(hoursPerDay(rows, 'America/New_York')).toEqual([
        { date: '2026-03-04', label: 'Mar 4', hours: 2.3 },
        { date: '2026-03-05', label: 'Mar 5', hours: 9.2 },
      ])
    },
  )

  it('ranks the eight staff with the most hours, one decimal', () => {
    const staff = Array.from({ length: 10 }, (_, n) => ({ full_name: `S${n}`, shift_count: 1, total_hours: n + 0.25 }))
    expect(topStaffHours(staff)).toEqual(
      [9, 8, 7, 6, 5, 4, 3, 2].map((n) => ({ name: `S${n}`, hours: Math.round((n + 0.25) * 10) / 10 })),
    )
  })

  it('counts shifts per service, a missing one as "Unspecified"', () => {
    const rows = [
      roster('2026-03-05T05:30:00.000Z', '2026-03-05T06:30:00.000Z', 'Care'),
      roster('2026-03-05T05:30:00.000Z', '2026-03-05T06:30:00.000Z', null),
      roster('2026-03-05T05:30:00.000Z', '2026-03-05T06:30:00.000Z', 'Care'),
      roster('2026-03-05T05:30:00.000Z', '2026-03-05T06:30:00.000Z', ''),
    ]
    expect(shiftsPerService(rows)).toEqual([
      { name: 'Care', count: 2 },
      { name: 'Unspecified', count: 2 },
    ])
  })
})
