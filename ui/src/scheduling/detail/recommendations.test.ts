import { describe, expect, it } from 'vitest'
import {
  cardChips,
  initialTone,
  MORE_TEXT,
  NO_CANDIDATES_TEXT,
  NONE_QUALIFY_TEXT,
  qualifies,
  recommendedList,
  scoreFacts,
  searchCandidates,
} from './recommendations'
import { candidate } from './testCandidates'

// Twelve candidates in the service's order; c2, c4, c6, c8 and c10 fail one
// rule each, so seven qualify: c1 c3 c5 c7 c9 c11 c12.
const TWELVE = [
  candidate({ staff_id: 'c1', full_name: 'Ann Lee', score: 170 }),
  candidate({ staff_id: 'c2', full_name: 'Bo Diaz', score: 160, has_conflict: true }),
  candidate({ staff_id: 'c3', full_name: 'Cy Anders', score: 150 }),
  candidate({ staff_id: 'c4', full_name: 'Di Fox', score: 140, has_pay_rate: false }),
  candidate({ staff_id: 'c5', full_name: 'Ed Lu', score: 130 }),
  candidate({ staff_id: 'c6', full_name: 'Fay Ng', score: -1 }),
  candidate({ staff_id: 'c7', full_name: 'Gus Hall', score: 110 }),
  candidate({ staff_id: 'c8', full_name: 'Hana Lee', score: 105, has_conflict: true, has_pay_rate: false }),
  candidate({ staff_id: 'c9', full_name: 'Ivan Petrov', score: 100 }),
  candidate({ staff_id: 'c10', full_name: 'Jo Leeds', score: -200 }),
  candidate({ staff_id: 'c11', full_name: 'Kim Ray', score: 0 }),
  candidate({ staff_id: 'c12', full_name: 'Lou Park', score: 0 }),
]
const ids = (rows: { staff_id: string }[]) => rows.map((row) => row.staff_id)

describe('recommended list', () => {
  it('shows the first five qualifying in the order received and offers search for the rest', () => {
    expect(TWELVE.filter(qualifies)).toHaveLength(7)
    const list = recommendedList(TWELVE)
    expect(ids(list.shown)).toEqual(['c1', 'c3', 'c5', 'c7', 'c9'])
    expect(list.more).toBe(true)
    expect(list.emptyText).toBeNull()
    expect(MORE_TEXT).toBe('Search to see more staff')
  })

  it('does not offer search when exactly five qualify; a score of 0 qualifies', () => {
    const list = recommendedList(TWELVE.slice(0, 9))
    expect(ids(list.shown)).toEqual(['c1', 'c3', 'c5', 'c7', 'c9'])
    expect(list.more).toBe(false)
    expect(recommendedList([candidate({ staff_id: 'z', score: 0 })]).shown).toHaveLength(1)
  })

  it.each([
    ['no candidates at all', [], NO_CANDIDATES_TEXT, 'No available staff'],
    [
      'candidates that all fail',
      [TWELVE[1]!, TWELVE[3]!, TWELVE[5]!],
      NONE_QUALIFY_TEXT,
      'No staff meet all criteria — use search to find anyone',
    ],
  ])('%s shows its own text', (_name, rows, constant, text) => {
    const list = recommendedList(rows)
    expect(list.shown).toEqual([])
    expect(list.emptyText).toBe(constant)
    expect(constant).toBe(text)
    expect(list.more).toBe(false)
  })
})

describe('search', () => {
  it('lists every candidate whose name contains the text, ignoring case, qualifying or not', () => {
    expect(ids(searchCandidates(TWELVE, 'lee'))).toEqual(['c1', 'c8', 'c10'])
    expect(ids(searchCandidates(TWELVE, 'AN'))).toEqual(['c1', 'c3', 'c8', 'c9'])
    expect(searchCandidates(TWELVE, 'zzz')).toEqual([])
  })
})

describe('candidate card', () => {
  it.each([
    [{ has_conflict: true, score: 200 }, 'red'],
    [{ score: 120 }, 'green'],
    [{ score: 119 }, 'blue'],
    [{ score: 90 }, 'blue'],
    [{ score: 89 }, 'grey'],
  ] as const)('initial of %j is %s', (over, tone) => {
    expect(initialTone(candidate({ staff_id: 'x', ...over }))).toBe(tone)
  })

  it.each([
    ['available, no skills required', { availability_status: 'available' }, [['✓ Avail', 'green']]],
    ['unavailable', { availability_status: 'unavailable' }, [['✗ Unavail', 'red']]],
    ['availability not set', { availability_status: 'not_set' }, [['? Avail', 'grey']]],
    [
      'all skills held',
      { required_skill_count: 2, matching_skill_count: 2 },
      [
        ['? Avail', 'grey'],
        ['✓ Skills', 'green'],
      ],
    ],
    [
      'one of three skills, no pay rate',
      { required_skill_count: 3, matching_skill_count: 1, missing_skills: ['CPR', 'Hoist'], has_pay_rate: false },
      [
        ['? Avail', 'grey'],
        ['1/3 skills', 'amber', 'Missing: CPR, Hoist'],
        ['No pay rate', 'red'],
      ],
    ],
    [
      'none of the skills',
      { required_skill_count: 1, matching_skill_count: 0, missing_skills: ['CPR'] },
      [
        ['? Avail', 'grey'],
        ['✗ Skills', 'red', 'Missing: CPR'],
      ],
    ],
    [
      'no pay rate but no skills required',
      { has_pay_rate: false },
      [['? Avail', 'grey']],
    ],
    [
      'past the weekly limit, with a conflict',
      { would_exceed_weekly_limit: true, hours_this_week: 38.25, has_conflict: true },
      [
        ['? Avail', 'grey'],
        ['OT risk', 'red', '38.3h already this week'],
        ['Conflict', 'red'],
      ],
    ],
    [
      'close to the weekly limit',
      { approaching_overtime: true, hours_this_week: 30 },
      [
        ['? Avail', 'grey'],
        ['Near OT', 'amber', '30.0h already this week'],
      ],
    ],
  ])('%s', (_name, over, expected) => {
    const chips = cardChips(candidate({ staff_id: 'x', ...over }))
    expect(chips.map((chip) => [chip.text, chip.tone, ...(chip.title === undefined ? [] : [chip.title])])).toEqual(
      expected,
    )
  })

  it('explains the score from the reply alone', () => {
    expect(
      scoreFacts(
        candidate({
          staff_id: 'x',
          score: 62,
          availability_status: 'unavailable',
          required_skill_count: 3,
          matching_skill_count: 1,
          missing_skills: ['CPR', 'Hoist'],
          approaching_overtime: true,
          hours_this_week: 31.5,
        }),
      ),
    ).toEqual([
      'Score 62',
      'Availability: availability does not cover the shift',
      'Skills: 1 of 3 required (missing: CPR, Hoist)',
      'Pay rate: in force',
      'Hours this week: 31.5h — this shift comes close to the weekly limit',
      'Conflict: none',
    ])
  })
})
