import { describe, expect, it } from 'vitest'
import { horizontalPlacement, layoutDay } from './layout'
import { wall } from './testShifts'

const DAY = '2026-03-02'

/** "HH:mm-HH:mm" spans on DAY; an end at or before the start is on the next day. */
function items(spans: string[]) {
  return spans.map((span) => {
    const [from = '', to = ''] = span.split('-')
    const endDay = to <= from ? '2026-03-03' : DAY
    return { name: span, start: wall(`${DAY} ${from}`), end: wall(`${endDay} ${to}`) }
  })
}

/** Each block as "span column/columns". */
function columns(spans: string[]): string[] {
  return layoutDay(items(spans), DAY).map((b) => `${b.item.name} ${b.column}/${b.columns}`)
}

describe('layoutDay clusters and columns', () => {
  it.each([
    ['two overlapping share the width; a shift at the later end starts a new cluster',
      ['09:00-12:00', '11:00-13:00', '13:00-14:00'],
      ['09:00-12:00 0/2', '11:00-13:00 1/2', '13:00-14:00 0/1']],
    ['touching shifts do not overlap', ['09:00-10:00', '10:00-11:00'], ['09:00-10:00 0/1', '10:00-11:00 0/1']],
    ['three at once take three columns', ['09:00-12:00', '09:00-12:00', '10:00-11:00'],
      ['09:00-12:00 0/3', '09:00-12:00 1/3', '10:00-11:00 2/3']],
    ['a column is reused once its last block has ended', ['09:00-12:00', '09:00-10:00', '10:00-11:00'],
      ['09:00-12:00 0/2', '09:00-10:00 1/2', '10:00-11:00 1/2']],
    ['a chain stays one cluster and reuses the first free column', ['09:00-11:00', '10:00-12:00', '11:00-13:00'],
      ['09:00-11:00 0/2', '10:00-12:00 1/2', '11:00-13:00 0/2']],
    ['the cluster lasts until its largest end, not its last', ['09:00-17:00', '10:00-11:00', '12:00-13:00'],
      ['09:00-17:00 0/2', '10:00-11:00 1/2', '12:00-13:00 1/2']],
    ['an overnight shift overlaps everything after it on its day', ['22:00-02:00', '23:00-23:30'],
      ['22:00-02:00 0/2', '23:00-23:30 1/2']],
    ['nothing to lay out', [], []],
  ])('%s', (_case, spans, expected) => {
    expect(columns(spans)).toEqual(expected)
  })
})

describe('layoutDay vertical placement', () => {
  it.each([
    // [span, startMin, endMin, topPx, heightPx, compact]
    ['09:00-12:00', 540, 720, 432, 144, false],
    // Drawn to the bottom of its start day.
    ['22:00-02:00', 1320, 1440, 1056, 96, false],
    ['00:00-00:00', 0, 1440, 0, 1152, false],
    // Shorter than 15 minutes is drawn as 15, and never lower than 18 px.
    ['10:00-10:05', 600, 615, 480, 18, true],
    ['23:50-23:55', 1430, 1445, 1144, 18, true],
    ['10:00-10:40', 600, 640, 480, 32, true],
    ['10:00-10:45', 600, 645, 480, 36, false],
  ] as const)('%s', (span, startMin, endMin, topPx, heightPx, compact) => {
    const [block] = layoutDay(items([span]), DAY)
    expect(block).toMatchObject({ startMin, endMin, topPx, compact })
    expect(block?.heightPx).toBeCloseTo(heightPx)
  })

  it('counts wall-clock minutes on a daylight-saving day', () => {
    // 01:00–04:00 on New York's spring-forward day lasts two real hours but reads 01:00 to 04:00.
    const [block] = layoutDay([{ start: wall('2026-03-08 01:00'), end: wall('2026-03-08 04:00') }], '2026-03-08')
    expect(block).toMatchObject({ startMin: 60, endMin: 240 })
  })
})

describe('horizontalPlacement', () => {
  it.each([
    [0, 1, 'calc(0% + 2px)', 'calc(100% - 4px)'],
    [1, 2, 'calc(50% + 2px)', 'calc(50% - 4px)'],
    [3, 4, 'calc(75% + 2px)', 'calc(25% - 4px)'],
  ])('column %i of %i', (column, count, left, width) => {
    expect(horizontalPlacement(column, count)).toEqual({ left, width })
  })
})
