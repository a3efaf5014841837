import { describe, expect, it } from 'vitest'
import type { AvailabilityWindow, Staff, StaffPayRate } from './api'
import { defaultWeek, weekFromWindows, windowsFromWeek } from './availability'
import { firstName, loginSuccessText, validateLogin, type LoginMode } from './loginSetup'
import { checkPayRate, formatRate, groupPayRates } from './payRates'
import { staffCreateBody, staffUpdateBody, validateStaffForm, type StaffForm } from './staffForm'
import { invitesByStaff, staffFilterOptions } from './staffList'

const form = (over: Partial<StaffForm> = {}): StaffForm => ({
  fullName: 'Ann Lee',
  email: '',
  phone: '',
  employmentType: '',
  ...over,
})

describe('staff editor check', () => {
  it.each([
    { fullName: '', message: 'Name is required' },
    { fullName: '   ', message: 'Name is required' },
    { fullName: ' A ', message: null },
  ])('"$fullName" → $message', ({ fullName, message }) => {
    expect(validateStaffForm(form({ fullName }))).toBe(message)
  })
})

describe('staff bodies', () => {
  it.each([
    {
      name: 'create with every field',
      body: staffCreateBody('org1', form({ fullName: ' Ann ', email: 'a@x.io', phone: '5', employmentType: 'Casual' }), ['s1']),
      expected: { org_id: 'org1', full_name: 'Ann', email: 'a@x.io', phone: '5', employment_type: 'Casual', skill_ids: ['s1'] },
    },
    {
      name: 'create omits empty email, phone and type, and never sends active',
      body: staffCreateBody('org1', form(), []),
      expected: { org_id: 'org1', full_name: 'Ann Lee', skill_ids: [] },
    },
    {
      name: 'update omits cleared email, phone and type (nothing asks to clear them)',
      body: staffUpdateBody('st1', form({ phone: '7' }), ['s1', 's2'], false),
      expected: { id: 'st1', full_name: 'Ann Lee', phone: '7', skill_ids: ['s1', 's2'], active: false },
    },
    {
      name: 'update without the skill catalogue leaves skill_ids out',
      body: staffUpdateBody('st1', form(), null, true),
      expected: { id: 'st1', full_name: 'Ann Lee', active: true },
    },
    {
      name: 'update with no skills selected sends an empty list',
      body: staffUpdateBody('st1', form(), [], true),
      expected: { id: 'st1', full_name: 'Ann Lee', skill_ids: [], active: true },
    },
  ])('$name', ({ body, expected }) => {
    // Through JSON, as the wire sees it: omitted members must not even be present as undefined.
    expect(JSON.parse(JSON.stringify(body))).toEqual(expected)
    expect(Object.keys(body).sort()).toEqual(Object.keys(expected).sort())
  })
})

describe('pay-rate check', () => {
  it.each([
    { skillId: '', amount: 'x', effectiveDate: '', result: { ok: false, message: 'Select a skill' } },
    { skillId: 's1', amount: '', effectiveDate: '', result: { ok: false, message: 'Enter a valid rate' } },
    { skillId: 's1', amount: 'abc', effectiveDate: '2025-01-01', result: { ok: false, message: 'Enter a valid rate' } },
    { skillId: 's1', amount: '-0.01', effectiveDate: '2025-01-01', result: { ok: false, message: 'Enter a valid rate' } },
    { skillId: 's1', amount: '12.5', effectiveDate: '', result: { ok: false, message: 'Effective date is required' } },
    { skillId: 's1', amount: '0', effectiveDate: '2025-01-01', result: { ok: true, rate: 0 } },
    { skillId: 's1', amount: '18.75', effectiveDate: '2025-01-01', result: { ok: true, rate: 18.75 } },
  ])('$skillId / "$amount" / "$effectiveDate"', ({ result, ...draft }) => {
    expect(checkPayRate(draft)).toEqual(result)
  })

  it.each([
    [0, '$0.00'],
    [18.5, '$18.50'],
    [20.125, '$20.13'],
  ])('formatRate(%s) = %s', (rate, text) => {
    expect(formatRate(rate)).toBe(text)
  })

  it('groups by skill in order of first appearance, entries in the service order', () => {
    const rate = (id: string, skill_name: string): StaffPayRate => ({ id, skill_name, rate: 1, effective_date: '2025-01-01' })
    const groups = groupPayRates([rate('1', 'CPR'), rate('2', 'Driving'), rate('3', 'CPR'), rate('4', 'Admin')])
    expect(groups.map((g) => [g.skillName, g.rates.map((r) => r.id)])).toEqual([
      ['CPR', ['1', '3']],
      ['Driving', ['2']],
      ['Admin', ['4']],
    ])
  })
})

describe('availability week', () => {
  const days = (week: ReturnType<typeof defaultWeek>) => week.map((d) => (d.enabled ? `${d.start}-${d.end}` : '-'))

  it.each([
    {
      name: 'no windows keep Monday–Friday 09:00–17:00',
      windows: [],
      shown: ['09:00-17:00', '09:00-17:00', '09:00-17:00', '09:00-17:00', '09:00-17:00', '-', '-'],
    },
    {
      name: 'only Saturday checks only Saturday',
      windows: [{ day_of_week: 5, start_time: '08:30:00', end_time: '12:00:00' }],
      shown: ['-', '-', '-', '-', '-', '08:30-12:00', '-'],
    },
    {
      name: 'the first window of a day wins; out-of-range days are ignored',
      windows: [
        { day_of_week: 0, start_time: '07:00:00', end_time: '15:00:00' },
        { day_of_week: 0, start_time: '18:00:00', end_time: '22:00:00' },
        { day_of_week: 6, start_time: '22:00:00', end_time: '06:00:00' },
        { day_of_week: 9, start_time: '10:00:00', end_time: '11:00:00' },
      ],
      shown: ['07:00-15:00', '-', '-', '-', '-', '-', '22:00-06:00'],
    },
  ])('$name', ({ windows, shown }) => {
    expect(days(weekFromWindows(windows))).toEqual(shown)
  })

  it('saving the default week stores Monday to Friday, seconds added', () => {
    expect(windowsFromWeek(defaultWeek())).toEqual(
      [0, 1, 2, 3, 4].map((day): AvailabilityWindow => ({ day_of_week: day, start_time: '09:00:00', end_time: '17:00:00' })),
    )
  })

  it('a stored week goes back out unchanged', () => {
    const windows: AvailabilityWindow[] = [
      { day_of_week: 2, start_time: '10:15:00', end_time: '14:45:00' },
      { day_of_week: 5, start_time: '08:00:00', end_time: '12:00:00' },
    ]
    expect(windowsFromWeek(weekFromWindows(windows))).toEqual(windows)
  })
})

describe('login dialog checks', () => {
  it.each([
    { mode: 'create', email: '', password: '', message: 'Password must be at least 6 characters.' },
    { mode: 'create', email: 'a@x.io', password: '12345', message: 'Password must be at least 6 characters.' },
    { mode: 'create', email: '  ', password: '123456', message: 'Email is required.' },
    { mode: 'create', email: 'a@x.io', password: '123456', message: null },
    { mode: 'invite', email: 'a@x.io', password: '', message: null },
    { mode: 'invite', email: '', password: 'x', message: 'Email is required.' },
    { mode: 'reset', email: '', password: 'x', message: 'Password must be at least 6 characters.' },
    { mode: 'reset', email: '', password: '      ', message: null },
  ] as Array<{ mode: LoginMode; email: string; password: string; message: string | null }>)(
    '$mode "$email" "$password" → $message',
    ({ mode, email, password, message }) => {
      expect(validateLogin(mode, email, password)).toBe(message)
    },
  )

  it.each([
    { mode: 'create', text: 'Login created — they can now sign in to the mobile app.' },
    { mode: 'invite', text: "Invitation sent to a@x.io. They'll see it in their Tandor app and can accept to join." },
    { mode: 'reset', text: 'Password updated.' },
  ] as Array<{ mode: LoginMode; text: string }>)('$mode success text', ({ mode, text }) => {
    expect(loginSuccessText(mode, 'a@x.io')).toBe(text)
  })

  it.each([
    ['Ann Lee', 'Ann'],
    ['  Mary  Jo Smith', 'Mary'],
    ['Cher', 'Cher'],
  ])('first word of "%s" is "%s"', (name, first) => {
    expect(firstName(name)).toBe(first)
  })
})

describe('Staff page derivations', () => {
  const staff = (over: Partial<Staff>): Staff => ({
    id: 'x',
    full_name: 'X',
    email: null,
    phone: null,
    employment_type: null,
    active: true,
    skills: [],
    user_id: null,
    ...over,
  })

  it('options are the distinct values, sorted; none when no record has one', () => {
    expect(staffFilterOptions([staff({}), staff({})])).toEqual({ types: [], skills: [] })
    expect(
      staffFilterOptions([
        staff({ employment_type: 'Part-time', skills: ['Driving', 'CPR'] }),
        staff({ employment_type: 'Casual', skills: ['CPR'] }),
        staff({ employment_type: 'Part-time' }),
      ]),
    ).toEqual({ types: ['Casual', 'Part-time'], skills: ['CPR', 'Driving'] })
  })

  it('invitations without a staff id are left out of the map', () => {
    const map = invitesByStaff([
      { id: 'i1', staff_id: 's1', email: 'a@x.io' },
      { id: 'i2', staff_id: null, email: 'b@x.io' },
    ])
    expect([...map.keys()]).toEqual(['s1'])
  })
})
