import { describe, expect, it } from 'vitest'
import {
  countLabel,
  distinctSorted,
  filterRecords,
  INITIAL_FILTER,
  isClearVisible,
  matchesFilter,
  searchText,
  toggleStatus,
  type FilterView,
  type ListFilterState,
} from './listFilter'

const filter = (over: Partial<ListFilterState>): ListFilterState => ({ ...INITIAL_FILTER, ...over })

describe('searchText', () => {
  it.each([
    { parts: ['Ann Lee', 'ann@x.io', '555'], text: 'ann lee ann@x.io 555' },
    { parts: ['Ann Lee', null, '555'], text: 'ann lee 555' },
    { parts: ['Ann Lee', '', undefined, '555'], text: 'ann lee 555' },
    { parts: ['ÅSA', null, null], text: 'åsa' },
  ])('$parts → "$text"', ({ parts, text }) => {
    expect(searchText(parts)).toBe(text)
  })

  it('skipped parts leave no double blank, so a search across the gap finds nothing', () => {
    const view: FilterView = { haystack: searchText(['Ann', null, '555']), active: true }
    expect(matchesFilter(view, filter({ search: 'ann 555' }))).toBe(true)
    expect(matchesFilter(view, filter({ search: 'ann  555' }))).toBe(false)
  })
})

describe('matchesFilter', () => {
  const ann: FilterView = { haystack: 'ann lee ann@x.io', active: true, type: 'Casual', skills: ['CPR', 'Driving'] }
  const old: FilterView = { haystack: 'bo', active: false, type: null, skills: [] }

  it.each([
    { name: 'initial state shows active only', state: filter({}), ann: true, old: false },
    { name: 'inactive only', state: filter({ active: false, inactive: true }), ann: false, old: true },
    { name: 'both statuses', state: filter({ inactive: true }), ann: true, old: true },
    { name: 'search is lower-cased', state: filter({ search: 'LEE' }), ann: true, old: false },
    { name: 'search reaches the email', state: filter({ search: '@x.io' }), ann: true, old: false },
    { name: 'search is not trimmed', state: filter({ search: ' ann' }), ann: true, old: false },
    { name: 'type matches exactly', state: filter({ type: 'Casual', inactive: true }), ann: true, old: false },
    { name: 'type is case-sensitive', state: filter({ type: 'casual' }), ann: false, old: false },
    { name: 'skill contained in skills', state: filter({ skill: 'Driving' }), ann: true, old: false },
    { name: 'skill not held', state: filter({ skill: 'Welding', inactive: true }), ann: false, old: false },
  ])('$name', ({ state, ann: annShown, old: oldShown }) => {
    expect(matchesFilter(ann, state)).toBe(annShown)
    expect(matchesFilter(old, state)).toBe(oldShown)
  })

  it('filterRecords keeps the original order', () => {
    const records = ['c', 'a', 'b']
    const views: FilterView[] = records.map((r) => ({ haystack: r, active: true }))
    expect(filterRecords(records, views, filter({ inactive: true }))).toEqual(['c', 'a', 'b'])
    expect(filterRecords(records, views, filter({ search: 'a' }))).toEqual(['a'])
  })
})

describe('toggleStatus', () => {
  it.each([
    { from: { active: true, inactive: false }, key: 'active', to: { active: true, inactive: false }, refused: true },
    { from: { active: false, inactive: true }, key: 'inactive', to: { active: false, inactive: true }, refused: true },
    { from: { active: true, inactive: false }, key: 'inactive', to: { active: true, inactive: true }, refused: false },
    { from: { active: true, inactive: true }, key: 'active', to: { active: false, inactive: true }, refused: false },
    { from: { active: true, inactive: true }, key: 'inactive', to: { active: true, inactive: false }, refused: false },
  ] as const)('$key from $from', ({ from, key, to, refused }) => {
    const state = filter(from)
    const next = toggleStatus(state, key)
    expect({ active: next.active, inactive: next.inactive }).toEqual(to)
    expect(next === state).toBe(refused)
  })
})

describe('isClearVisible', () => {
  it.each([
    { name: 'initial state (only Active)', state: filter({}), visible: true },
    { name: 'both statuses and nothing else', state: filter({ inactive: true }), visible: false },
    { name: 'only Inactive', state: filter({ active: false, inactive: true }), visible: true },
    { name: 'search text', state: filter({ inactive: true, search: 'x' }), visible: true },
    { name: 'a blank is search text too', state: filter({ inactive: true, search: ' ' }), visible: true },
    { name: 'a type', state: filter({ inactive: true, type: 'Casual' }), visible: true },
    { name: 'a skill', state: filter({ inactive: true, skill: 'CPR' }), visible: true },
  ])('$name → $visible', ({ state, visible }) => {
    expect(isClearVisible(state)).toBe(visible)
  })
})

describe('distinctSorted', () => {
  it.each([
    { values: [], out: [] },
    { values: [null, '', undefined], out: [] },
    { values: ['Part-time', 'Casual', null, 'Part-time', 'Full-time'], out: ['Casual', 'Full-time', 'Part-time'] },
    { values: ['driving', 'CPR', 'Forklift'], out: ['CPR', 'Forklift', 'driving'] },
  ])('$values', ({ values, out }) => {
    expect(distinctSorted(values)).toEqual(out)
  })
})

describe('countLabel', () => {
  it.each([
    { n: 0, noun: 'staff member', text: '0 staff members' },
    { n: 1, noun: 'staff member', text: '1 staff member' },
    { n: 2, noun: 'client', text: '2 clients' },
    { n: 1234, noun: 'client', text: '1,234 clients' },
  ])('$n $noun', ({ n, noun, text }) => {
    expect(countLabel(n, noun, 'en-US')).toBe(text)
  })

  it('groups digits as the locale does', () => {
    expect(countLabel(12345, 'client', 'de-DE')).toBe('12.345 clients')
  })
})
