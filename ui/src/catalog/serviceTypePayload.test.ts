import { describe, expect, it } from 'vitest'
import type { ServiceType, Skill } from './api'
import { createBody, editBody, insertSkill, toggleActiveBody, toggleSkillChoice } from './serviceTypePayload'

const catalogue: Skill[] = [
  { id: 'sk-dem', name: 'Dementia care' },
  { id: 'sk-drv', name: 'Driving' },
  { id: 'sk-med', name: 'Medication' },
]

const care: ServiceType = {
  id: 'st1',
  name: 'Home care',
  color: '#00BAD1',
  active: true,
  required_skills: ['Medication', 'Dementia care'],
}

describe('toggleActiveBody', () => {
  it.each([
    ['an active coloured type', care, { id: 'st1', name: 'Home care', color: '#00BAD1', active: false, required_skill_ids: ['sk-med', 'sk-dem'] }],
    ['an inactive type with no colour leaves the colour out', { ...care, color: null, active: false, required_skills: [] }, { id: 'st1', name: 'Home care', active: true, required_skill_ids: [] }],
    ['a skill missing from the catalogue is dropped', { ...care, required_skills: ['Forklift', 'Driving'] }, { id: 'st1', name: 'Home care', color: '#00BAD1', active: false, required_skill_ids: ['sk-drv'] }],
    ['names match exactly, not by letter case', { ...care, required_skills: ['driving', 'Driving '] }, { id: 'st1', name: 'Home care', color: '#00BAD1', active: false, required_skill_ids: [] }],
  ])('%s', (_case, type, body) => {
    expect(toggleActiveBody(type, catalogue)).toStrictEqual(body)
  })
})

it('an edit sends the name as typed, blank included, with active unchanged', () => {
  expect(editBody({ ...care, active: false }, '  ', '#FF9F43', ['sk-drv'])).toStrictEqual({
    id: 'st1',
    name: '  ',
    color: '#FF9F43',
    active: false,
    required_skill_ids: ['sk-drv'],
  })
})

describe('createBody', () => {
  it.each(['', '   '])('a blank name %j sends nothing', (name) => {
    expect(createBody('org1', name, '#7367F0', [])).toBeNull()
  })
  it('trims the name', () => {
    expect(createBody('org1', '  Cleaning ', '#7367F0', ['sk-drv'])).toStrictEqual({
      org_id: 'org1',
      name: 'Cleaning',
      color: '#7367F0',
      required_skill_ids: ['sk-drv'],
    })
  })
})

describe('toggleSkillChoice', () => {
  it.each([
    ['adds in catalogue order', ['sk-med'], 'sk-dem', ['sk-dem', 'sk-med']],
    ['removes a chosen skill', ['sk-dem', 'sk-med'], 'sk-dem', ['sk-med']],
    ['drops ids that left the catalogue', ['gone'], 'sk-drv', ['sk-drv']],
  ])('%s', (_case, chosen, id, next) => {
    expect(toggleSkillChoice(chosen, id, catalogue)).toEqual(next)
  })
})

describe('insertSkill', () => {
  it.each([
    ['first', 'Bathing', ['Bathing', 'Dementia care', 'Driving', 'Medication']],
    ['middle', 'Escort', ['Dementia care', 'Driving', 'Escort', 'Medication']],
    ['last', 'Wound care', ['Dementia care', 'Driving', 'Medication', 'Wound care']],
  ])('inserts in name order (%s)', (_case, name, names) => {
    expect(insertSkill(catalogue, { id: 'new', name }).map((s) => s.name)).toEqual(names)
  })
  it('into an empty catalogue', () => {
    expect(insertSkill([], { id: 'a', name: 'A' })).toEqual([{ id: 'a', name: 'A' }])
  })
})
