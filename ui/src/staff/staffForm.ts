import type { Staff, StaffCreate, StaffUpdate } from './api'

// The staff editor's fields, their check and the bodies they become.

export interface StaffForm {
  fullName: string
  email: string
  phone: string
  /** '' = "Select type…" (none). */
  employmentType: string
}

export function formFromStaff(staff: Staff | null): StaffForm {
  return {
    fullName: staff?.full_name ?? '',
    email: staff?.email ?? '',
    phone: staff?.phone ?? '',
    employmentType: staff?.employment_type ?? '',
  }
}

/** The one message the editor can show before sending, or null. */
export function validateStaffForm(form: StaffForm): string | null {
  return form.fullName.trim() === '' ? 'Name is required' : null
}

/** Email, phone and employment type as members, each only when the field is not empty. */
function optionalContact(form: StaffForm): Pick<StaffCreate, 'email' | 'phone' | 'employment_type'> {
  const out: Pick<StaffCreate, 'email' | 'phone' | 'employment_type'> = {}
  if (form.email !== '') out.email = form.email
  if (form.phone !== '') out.phone = form.phone
  if (form.employmentType !== '') out.employment_type = form.employmentType
  return out
}

export function staffCreateBody(orgId: string, form: StaffForm, skillIds: string[]): StaffCreate {
  return { org_id: orgId, full_name: form.fullName.trim(), ...optionalContact(form), skill_ids: skillIds }
}

/**
 * `skillIds` null means the skill catalogue could not be loaded: the editor then
 * has no ids for the record's skills, so `skill_ids` is left out and the
 * service keeps the skills the record already has instead of clearing them.
 */
export function staffUpdateBody(id: string, form: StaffForm, skillIds: string[] | null, active: boolean): StaffUpdate {
  const body: StaffUpdate = { id, full_name: form.fullName.trim(), ...optionalContact(form), active }
  if (skillIds !== null) body.skill_ids = skillIds
  return body
}

/** Case-insensitive substring filter of the skill chips (shown only past 6 skills). */
export const SKILL_FILTER_THRESHOLD = 6

export function filterSkillNames<T extends { name: string }>(skills: readonly T[], text: string): readonly T[] {
  const needle = text.toLowerCase()
  if (needle === '') return skills
  return skills.filter((s) => s.name.toLowerCase().includes(needle))
}
