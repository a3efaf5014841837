import { distinctSorted, searchText, type FilterView } from '../shared/listFilter'
import type { OrgInvite, Staff } from './api'

// What the Staff page derives once per load (never per keystroke).

/** Search covers name, email and phone. */
export function staffFilterViews(staff: readonly Staff[]): FilterView[] {
  return staff.map((s) => ({
    haystack: searchText([s.full_name, s.email, s.phone]),
    active: s.active,
    type: s.employment_type,
    skills: s.skills,
  }))
}

export interface StaffFilterOptions {
  types: string[]
  skills: string[]
}

export function staffFilterOptions(staff: readonly Staff[]): StaffFilterOptions {
  return {
    types: distinctSorted(staff.map((s) => s.employment_type)),
    skills: distinctSorted(staff.flatMap((s) => s.skills)),
  }
}

/** Pending invitations by staff id; invitations not tied to a staff record are left out. */
export function invitesByStaff(invites: readonly OrgInvite[]): Map<string, OrgInvite> {
  const map = new Map<string, OrgInvite>()
  for (const invite of invites) if (invite.staff_id !== null) map.set(invite.staff_id, invite)
  return map
}

/** The first character of the name (a whole code point), for the round badge. */
export function initial(name: string): string {
  const code = name.codePointAt(0)
  return code === undefined ? '' : String.fromCodePoint(code)
}
