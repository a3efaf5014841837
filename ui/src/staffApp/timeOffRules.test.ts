import { describe, expect, it } from 'vitest'
import { canWithdrawTimeOff, timeOffProblem } from './timeOffRules'
import type { TimeOffRequest } from './types'

const TODAY = '2026-12-16'
const held = (status: string, start_date: string, end_date: string): TimeOffRequest => ({
  id: `${status}-${start_date}`,
  kind: 'vacation',
  reason: null,
  start_date,
  end_date,
  status,
  created_at: '2026-12-01T10:00:00.000Z',
})
const EXISTING = [
  held('pending', '2026-12-20', '2026-12-22'),
  held('approved', '2027-01-05', '2027-01-05'),
  held('declined', '2026-12-28', '2026-12-30'),
  held('cancelled', '2027-01-10', '2027-01-12'),
]

describe('timeOffProblem', () => {
  it.each<[string, string, string, string, string | null]>([
    ['today only', 'sick', TODAY, TODAY, null],
    ['a future range', 'vacation', '2026-12-23', '2026-12-27', null],
    ['no kind', '', TODAY, TODAY, 'Choose the kind of time off.'],
    ['no first day', 'vacation', '', TODAY, 'Choose the first day.'],
    ['no last day', 'vacation', TODAY, '', 'Choose the last day.'],
    ['an impossible date', 'vacation', '2026-02-30', '2026-03-01', 'Choose the first day.'],
    ['last before first', 'vacation', '2026-12-18', '2026-12-17', "The last day can't be before the first day."],
    ['starting yesterday', 'vacation', '2026-12-15', '2026-12-17', "Time off can't start in the past."],
    ['touching a pending request', 'vacation', '2026-12-22', '2026-12-24', 'These days overlap a request you already have.'],
    ['around a pending request', 'vacation', '2026-12-19', '2026-12-23', 'These days overlap a request you already have.'],
    ['on an approved day', 'personal', '2027-01-05', '2027-01-05', 'These days overlap a request you already have.'],
    ['over a declined request', 'vacation', '2026-12-28', '2026-12-29', null],
    ['over a cancelled request', 'vacation', '2027-01-11', '2027-01-11', null],
    ['the day after a pending request', 'vacation', '2026-12-23', '2026-12-23', null],
  ])('%s', (_name, kind, startDate, endDate, problem) => {
    expect(timeOffProblem({ kind, startDate, endDate }, TODAY, EXISTING)).toBe(problem)
  })
})

describe('canWithdrawTimeOff', () => {
  it.each<[string, string, boolean]>([
    ['pending', '2026-12-10', true],
    ['approved', '2026-12-17', true],
    ['approved', TODAY, false],
    ['approved', '2026-12-01', false],
    ['declined', '2026-12-20', false],
    ['cancelled', '2026-12-20', false],
  ])('%s starting %s', (status, start_date, expected) => {
    expect(canWithdrawTimeOff({ status, start_date }, TODAY)).toBe(expected)
  })
})
