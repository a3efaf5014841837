import { describe, expect, it } from 'vitest'
import {
  estimatedListHeight,
  filterOptions,
  initialHighlight,
  openKeyAction,
  opensOnKey,
  placeSelectList,
  showsSearch,
  withPlaceholder,
} from './searchableSelect'

const options = withPlaceholder(
  [
    { value: 'a', label: 'Alder House', sublabel: '1 Elm Road' },
    { value: 'b', label: 'Birch Court', sublabel: '9 Oak Lane' },
  ],
  'No location',
)

describe('searchable select rules', () => {
  it.each([
    [7, undefined, false],
    [8, undefined, true],
    [3, true, true],
    [20, false, false],
  ])('%i options, asked %s → search %s', (count, asked, shown) => expect(showsSearch(count, asked)).toBe(shown))

  it('filters on label or second line, trimmed and ignoring case, keeping the empty option', () => {
    expect(filterOptions(options, '  oak ').map((o) => o.value)).toEqual(['', 'b'])
    expect(filterOptions(options, 'ALDER').map((o) => o.value)).toEqual(['', 'a'])
    expect(filterOptions(options, '').map((o) => o.value)).toEqual(['', 'a', 'b'])
    expect(filterOptions(options.slice(1), 'zzz')).toEqual([])
  })

  it('estimates the list height with a 320 px cap', () => {
    expect(estimatedListHeight(3, false)).toBe(136)
    expect(estimatedListHeight(3, true)).toBe(184)
    expect(estimatedListHeight(30, true)).toBe(320)
  })

  it.each([
    ['room below', { top: 100, bottom: 136, left: 10, width: 200 }, 800, 136, { top: 140 }],
    ['near the bottom with room above', { top: 700, bottom: 736, left: 10, width: 200 }, 800, 136, { bottom: 104 }],
    // 736 + 4 + 52 = 792 is exactly 8 px from the edge: still below.
    ['exactly 8 px left', { top: 700, bottom: 736, left: 10, width: 200 }, 800, 52, { top: 740 }],
    ['near the bottom without room above', { top: 100, bottom: 136, left: 10, width: 200 }, 300, 320, { top: 140 }],
  ])('%s', (_name, control, viewport, height, expected) => {
    expect(placeSelectList(control, viewport, height)).toEqual({ left: 10, width: 200, ...expected })
  })

  it('highlights the chosen option on opening, else the first', () => {
    expect(initialHighlight(options, 'b')).toBe(2)
    expect(initialHighlight(options, 'gone')).toBe(0)
  })

  it.each(['Enter', ' ', 'ArrowDown', 'ArrowUp'])('%j opens the closed control', (key) => expect(opensOnKey(key)).toBe(true))
  it('ignores other keys on the closed control', () => expect(opensOnKey('a')).toBe(false))

  it.each([
    ['Escape', 1, { kind: 'close' }],
    ['ArrowDown', 1, { kind: 'highlight', index: 2 }],
    ['ArrowDown', 4, { kind: 'highlight', index: 4 }],
    ['ArrowUp', 0, { kind: 'highlight', index: 0 }],
    ['Home', 3, { kind: 'highlight', index: 0 }],
    ['End', 0, { kind: 'highlight', index: 4 }],
    ['Enter', 2, { kind: 'pick', index: 2, keepFocus: true }],
    ['Tab', 2, { kind: 'pick', index: 2, keepFocus: false }],
    ['x', 2, { kind: 'none' }],
  ])('%s with highlight %i of five', (key, highlight, action) => expect(openKeyAction(key, highlight, 5)).toEqual(action))

  it('picks nothing when the search left no options', () => {
    expect(openKeyAction('Enter', 0, 0)).toEqual({ kind: 'none' })
    expect(openKeyAction('ArrowDown', 0, 0)).toEqual({ kind: 'none' })
    expect(openKeyAction('Tab', 0, 0)).toEqual({ kind: 'close' })
  })
})
