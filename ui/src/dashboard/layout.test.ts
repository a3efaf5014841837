import { describe, expect, it } from 'vitest'
import { appendWidget, applyPositions, defaultLayout, layoutFromReply, removeWidget, visiblePlacements, type WidgetPlacement } from './layout'

const rows = (layout: readonly WidgetPlacement[]) => layout.map(({ i, type, x, y, w, h }) => [i, type, x, y, w, h])

describe('default layouts', () => {
  it('for managers and owners', () => {
    expect(rows(defaultLayout(true))).toEqual([
      ['w1', 'fin_revenue', 0, 0, 3, 3],
      ['w2', 'fin_cost', 3, 0, 3, 3],
      ['w3', 'fin_margin', 6, 0, 3, 3],
      ['w4', 'sch_total', 9, 0, 3, 3],
      ['w5', 'fin_trend', 0, 3, 6, 8],
      ['w6', 'sch_staff_hours', 6, 3, 6, 8],
      ['w7', 'fin_top_clients', 0, 11, 4, 8],
      ['w8', 'sch_by_service', 4, 11, 4, 8],
      ['w9', 'sch_upcoming', 8, 11, 4, 8],
    ])
  })

  it('below manager: the same without the financial entries, in their places', () => {
    expect(rows(defaultLayout(false))).toEqual([
      ['w4', 'sch_total', 9, 0, 3, 3],
      ['w6', 'sch_staff_hours', 6, 3, 6, 8],
      ['w8', 'sch_by_service', 4, 11, 4, 8],
      ['w9', 'sch_upcoming', 8, 11, 4, 8],
    ])
  })

  it('hands out a fresh copy each time', () => {
    const first = defaultLayout(true)
    first[0]!.x = 5
    expect(defaultLayout(true)[0]!.x).toBe(0)
  })
})

describe('layoutFromReply', () => {
  const stored = { i: 'a', type: 'sch_whos_in', x: 1, y: 2, w: 3, h: 8 }

  it.each([
    ['no layout member', {}],
    ['a null layout', { layout: null }],
    ['an empty list', { layout: [] }],
    ['a layout that is not a list', { layout: { i: 'a' } }],
    ['no reply body', null],
    ['a text', 'none'],
  ])('%s gives the default layout', (_case, reply) => {
    expect(layoutFromReply(reply, true)).toEqual(defaultLayout(true))
    expect(layoutFromReply(reply, false)).toEqual(defaultLayout(false))
  })

  it('keeps a stored layout as it is, financial entries included for any role', () => {
    const fin = { i: 'b', type: 'fin_cost', x: 0, y: 0, w: 3, h: 3 }
    expect(layoutFromReply({ layout: [stored, fin] }, false)).toEqual([stored, fin])
  })

  it.each([
    ['an unknown type', { ...stored, i: 'x', type: 'fin_profit' }],
    ['a missing type', { i: 'x', x: 0, y: 0, w: 3, h: 3 }],
    ['a missing id', { ...stored, i: undefined }],
    ['a negative column', { ...stored, i: 'x', x: -1 }],
    ['a zero width', { ...stored, i: 'x', w: 0 }],
    ['a fractional row', { ...stored, i: 'x', y: 1.5 }],
    ['a text height', { ...stored, i: 'x', h: '8' }],
    ['a repeated id', { ...stored, type: 'sch_total' }],
    ['not an object', 7],
  ])('drops an entry with %s', (_case, entry) => {
    expect(layoutFromReply({ layout: [stored, entry] }, true)).toEqual([stored])
  })

  it('a stored layout of unknown types only leaves the board empty', () => {
    expect(layoutFromReply({ layout: [{ ...stored, type: 'old_widget' }] }, true)).toEqual([])
  })
})

describe('layout changes', () => {
  const layout: WidgetPlacement[] = [
    { i: 'fin', type: 'fin_trend', x: 0, y: 4, w: 6, h: 8 },
    { i: 'sch', type: 'sch_total', x: 6, y: 0, w: 3, h: 3 },
  ]

  it('a scheduler sees only the scheduling entries', () => {
    expect(visiblePlacements(layout, false).map((e) => e.i)).toEqual(['sch'])
    expect(visiblePlacements(layout, true).map((e) => e.i)).toEqual(['fin', 'sch'])
  })

  it('adds at the left edge below every entry, hidden ones too, with the default size', () => {
    const next = appendWidget(layout, 'sch_whos_in', 1_700_000_000_123)
    expect(next.at(-1)).toEqual({ i: 'sch_whos_in-1700000000123', type: 'sch_whos_in', x: 0, y: 12, w: 3, h: 8 })
    expect(appendWidget([], 'fin_revenue', 5)).toEqual([{ i: 'fin_revenue-5', type: 'fin_revenue', x: 0, y: 0, w: 3, h: 3 }])
  })

  it('removes by id', () => {
    expect(removeWidget(layout, 'fin').map((e) => e.i)).toEqual(['sch'])
  })

  it('copies reported positions by id and leaves entries off the grid alone', () => {
    const next = applyPositions(layout, [{ i: 'sch', x: 9, y: 1, w: 3, h: 4 }])
    expect(next).toEqual([layout[0], { i: 'sch', type: 'sch_total', x: 9, y: 1, w: 3, h: 4 }])
    expect(next[0]).toBe(layout[0])
  })

  it('is the same layout when nothing moved, so nothing is saved', () => {
    expect(applyPositions(layout, [{ i: 'sch', x: 6, y: 0, w: 3, h: 3 }])).toBe(layout)
  })
})
