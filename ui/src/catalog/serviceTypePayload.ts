import { skillIdsForNames, type ServiceType, type ServiceTypeCreate, type ServiceTypeUpdate, type Skill } from './api'

// Request bodies for service types. Required skills travel as names on reads
// and as ids on writes; a name missing from the catalogue is dropped, so a
// type loses such a skill on its next toggle or edit save.

/** The Active/Inactive pill: everything else as loaded, the colour left out when it is null. */
export function toggleActiveBody(type: ServiceType, catalogue: Skill[]): ServiceTypeUpdate {
  const body: ServiceTypeUpdate = {
    id: type.id,
    name: type.name,
    active: !type.active,
    required_skill_ids: skillIdsForNames(type.required_skills, catalogue),
  }
  if (type.color !== null) body.color = type.color
  return body
}

/** The edit row's save: the name exactly as typed (blank included), `active` unchanged. */
export function editBody(type: ServiceType, name: string, color: string, skillIds: string[]): ServiceTypeUpdate {
  return { id: type.id, name, color, active: type.active, required_skill_ids: skillIds }
}

/** The add row's save; null while the trimmed name is blank, which sends nothing. */
export function createBody(orgId: string, name: string, color: string, skillIds: string[]): ServiceTypeCreate | null {
  const trimmed = name.trim()
  if (trimmed === '') return null
  return { org_id: orgId, name: trimmed, color, required_skill_ids: skillIds }
}

/** Chosen ids after pressing one chip, kept in catalogue order. */
export function toggleSkillChoice(chosen: string[], skillId: string, catalogue: Skill[]): string[] {
  const next = new Set(chosen)
  if (next.has(skillId)) next.delete(skillId)
  else next.add(skillId)
  return catalogue.filter((s) => next.has(s.id)).map((s) => s.id)
}

/** The catalogue with one more skill, in name order. */
export function insertSkill(catalogue: Skill[], skill: Skill): Skill[] {
  const at = catalogue.findIndex((s) => s.name.localeCompare(skill.name) > 0)
  if (at === -1) return [...catalogue, skill]
  return [...catalogue.slice(0, at), skill, ...catalogue.slice(at)]
}
