import { describe, expect, it } from 'vitest'
import { defaultRange, rangeInstants } from './deviceRange'
import {
  allSelectedText,
  countText,
  deleteLabel,
  deleteTitle,
  exportFileName,
  exportLabel,
  failureNotice,
  pageSelectedText,
  publishLabel,
  selectAllMatchingLabel,
  selectedBadge,
  selectedText,
} from './listTexts'
import { clampPage, footerText, pageCount, pageRows } from './paging'
import {
  EMPTY_SELECTION,
  effectiveIds,
  pageCheckState,
  selectAllBand,
  selectAllMatching,
  togglePage,
  toggleRow,
  type Selection,
} from './selection'

const range = (n: number, prefix = 's') => Array.from({ length: n }, (_, i) => `${prefix}${i + 1}`)
const sel = (ids: string[], allMatching = false): Selection => ({ ids: new Set(ids), allMatching })

describe('paging', () => {
  it.each([
    [0, 1, 1, 'No results'],
    [1, 1, 1, 'Showing 1–1 of 1'],
    [25, 1, 1, 'Showing 1–25 of 25'],
    [26, 2, 2, 'Showing 26–26 of 26'],
    [60, 3, 3, 'Showing 51–60 of 60'],
    [60, 9, 3, 'Showing 51–60 of 60'],
    [2500, 2, 100, 'Showing 26–50 of 2,500'],
  ])('%i rows on page %i: %i pages, "%s"', (total, page, pages, footer) => {
    expect(pageCount(total)).toBe(pages)
    expect(footerText(total, page, 'en-US')).toBe(footer)
  })

  it('slices the page, clamping a page past the end', () => {
    const rows = range(60)
    expect(pageRows(rows, 1)).toEqual(range(25))
    expect(pageRows(rows, 3)).toEqual(rows.slice(50))
    expect(pageRows(rows, 7)).toEqual(rows.slice(50))
    expect(clampPage(0, 60)).toBe(1)
  })
})

describe('selection', () => {
  const filtered = range(60)
  const page1 = filtered.slice(0, 25)

  it.each<[string, Selection, string]>([
    ['nothing selected', EMPTY_SELECTION, 'none'],
    ['one row', sel(['s3']), 'some'],
    ['every row of the page', sel(page1), 'all'],
    ['rows of another page only', sel(['s40']), 'none'],
    ['all matching', sel([], true), 'all'],
  ])('page checkbox: %s', (_name, selection, state) => {
    expect(pageCheckState(selection, page1)).toBe(state)
  })

  it('page checkbox selects the page, then deselects it, keeping other pages', () => {
    const on = togglePage(sel(['s40']), page1, filtered)
    expect(on.ids.size).toBe(26)
    const off = togglePage(on, page1, filtered)
    expect([...off.ids]).toEqual(['s40'])
    expect(togglePage(sel(['s1']), page1, filtered).ids.size).toBe(25)
  })

  it('leaving all-matching keeps the rest selected', () => {
    const row = toggleRow(sel([], true), 's2', filtered)
    expect(row.allMatching).toBe(false)
    expect(row.ids.size).toBe(59)
    expect(row.ids.has('s2')).toBe(false)
    const page = togglePage(sel([], true), page1, filtered)
    expect(effectiveIds(page, filtered)).toEqual(filtered.slice(25))
  })

  it('effective ids follow the filtered order; all-matching takes every filtered row', () => {
    expect(effectiveIds(sel(['s9', 's2', 'gone']), filtered)).toEqual(['s2', 's9'])
    expect(effectiveIds(sel(['s9'], true), filtered)).toHaveLength(60)
  })

  it.each<[string, Selection, string[], number, ReturnType<typeof selectAllBand>]>([
    ['whole page of 60 selected', sel(page1), page1, 60, { kind: 'offer', onPage: 25, matching: 60 }],
    ['part of the page', sel(page1.slice(1)), page1, 60, null],
    ['everything fits one page', sel(range(20)), range(20), 20, null],
    ['exactly one page', sel(range(25)), range(25), 25, null],
    ['last short page selected', sel(filtered.slice(50)), filtered.slice(50), 60, { kind: 'offer', onPage: 10, matching: 60 }],
    ['accepted', sel(page1, true), page1, 60, { kind: 'all', matching: 60 }],
    ['nothing matches', EMPTY_SELECTION, [], 0, null],
  ])('band: %s', (_name, selection, pageIds, matching, band) => {
    expect(selectAllBand(selection, pageIds, matching)).toEqual(band)
  })

  it('accepting the band makes bulk actions use all 60 ids', () => {
    const accepted = selectAllMatching(sel(page1))
    expect(effectiveIds(accepted, filtered)).toEqual(filtered)
  })
})

describe('texts', () => {
  it.each([
    [0, 'Export 0 shifts', '0 shifts selected', 'Publish 0 drafts', 'Delete 0 shifts?', '0 shifts'],
    [1, 'Export 1 shift', '1 shift selected', 'Publish 1 draft', 'Delete 1 shift?', '1 shift'],
    [3, 'Export 3 shifts', '3 shifts selected', 'Publish 3 drafts', 'Delete 3 shifts?', '3 shifts'],
    [1234, 'Export 1,234 shifts', '1,234 shifts selected', 'Publish 1,234 drafts', 'Delete 1,234 shifts?', '1,234 shifts'],
  ])('%i', (n, exportText, selected, publish, title, count) => {
    expect(exportLabel(n, 'en-US')).toBe(exportText)
    expect(selectedText(n, 'en-US')).toBe(selected)
    expect(publishLabel(n, 'en-US')).toBe(publish)
    expect(deleteTitle(n, 'en-US')).toBe(title)
    expect(countText(false, n, 'en-US')).toBe(count)
  })

  it('count reads "Loading…" while loading; the badge caps at 99+', () => {
    expect(countText(true, 5)).toBe('Loading…')
    expect([1, 99, 100, 5000].map(selectedBadge)).toEqual(['1', '99', '99+', '99+'])
    expect(deleteLabel(60, 'en-US')).toBe('Delete 60')
  })

  it('select-all band texts', () => {
    expect(pageSelectedText(25, 'en-US')).toBe('All 25 shifts on this page are selected.')
    expect(selectAllMatchingLabel(60, 'en-US')).toBe('Select all 60 shifts matching your filters')
    expect(allSelectedText(60, 'en-US')).toBe('All 60 shifts are selected.')
  })

  it.each([
    ['publish', 2, 5, '2 of 5 shifts could not be published. Too late.'],
    ['delete', 1, 1, '1 of 1 shift could not be cancelled. Too late.'],
    ['payroll', 60, 60, '60 of 60 shifts could not be approved for payroll. Too late.'],
    ['both', 3, 3, '3 of 3 shifts could not be approved. Too late.'],
  ] as const)('failure notice for %s', (action, failed, total, text) => {
    expect(failureNotice(action, failed, total, 'Too late.', 'en-US')).toBe(text)
  })

  it('names the export after the device date', () => {
    expect(exportFileName(new Date(2026, 0, 5, 23, 30))).toBe('shifts-export-2026-01-05.csv')
  })
})

describe('date range (device zone America/New_York)', () => {
  it('defaults to today and 90 days on', () => {
    expect(defaultRange(new Date(2026, 0, 31, 12))).toEqual({ from: '2026-01-31', to: '2026-05-01' })
  })

  it.each([
    [{ from: '2026-03-02', to: '2026-03-02' }, { from: '2026-03-02T05:00:00.000Z', to: '2026-03-03T04:59:59.000Z' }],
    // Daylight saving starts on 8 March: the To day ends at 23:59:59 EDT.
    [{ from: '2026-03-07', to: '2026-03-08' }, { from: '2026-03-07T05:00:00.000Z', to: '2026-03-09T03:59:59.000Z' }],
    [{ from: '', to: '2026-03-08' }, null],
  ])('%o queries %o', (input, expected) => {
    expect(rangeInstants(input)).toEqual(expected)
  })
})
