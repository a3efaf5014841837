import { create } from 'zustand'
import { readPersisted, writePersisted } from '../frame/persistedStore'
import type { Membership, StaffSessionReply, StaffUser } from './types'

// The signed-in staff member. Kept under its own storage key: a staff token is
// never sent by the office app, nor an office token by this one.

export const STAFF_SESSION_KEY = 'tandor-staff-auth'

export interface StaffSessionData {
  token: string | null
  user: StaffUser | null
  memberships: Membership[]
  pendingInvites: number
  /** The organisation chosen for the tabs; null until chosen. */
  orgId: string | null
}

export interface StaffSessionState extends StaffSessionData {
  signedIn(reply: StaffSessionReply & { token: string }): void
  /** Fresh memberships from "me" or an accepted invitation; drops a choice that no longer applies. */
  refreshed(reply: StaffSessionReply): void
  chooseOrg(orgId: string | null): void
  signOut(): void
}

const signedOut: StaffSessionData = { token: null, user: null, memberships: [], pendingInvites: 0, orgId: null }

/** The organisation to show: the chosen one while it is still a membership, else the only one. */
export function activeOrgId(memberships: readonly Membership[], chosen: string | null): string | null {
  if (chosen !== null && memberships.some((m) => m.org_id === chosen)) return chosen
  return memberships.length === 1 ? (memberships[0]?.org_id ?? null) : null
}

export const useStaffSession = create<StaffSessionState>()((set) => ({
  ...signedOut,
  ...readPersisted(STAFF_SESSION_KEY, signedOut),
  signedIn: (reply) =>
    set({
      token: reply.token,
      user: reply.user,
      memberships: reply.memberships,
      pendingInvites: reply.pending_invites,
      orgId: activeOrgId(reply.memberships, null),
    }),
  refreshed: (reply) =>
    set((s) => ({
      user: reply.user,
      memberships: reply.memberships,
      pendingInvites: reply.pending_invites,
      orgId: activeOrgId(reply.memberships, s.orgId),
    })),
  chooseOrg: (orgId) => set({ orgId }),
  signOut: () => set(signedOut),
}))

useStaffSession.subscribe((s) =>
  writePersisted(STAFF_SESSION_KEY, {
    token: s.token,
    user: s.user,
    memberships: s.memberships,
    pendingInvites: s.pendingInvites,
    orgId: s.orgId,
  } satisfies StaffSessionData),
)

/** The membership of the chosen organisation, or null. */
export function useActiveMembership(): Membership | null {
  const memberships = useStaffSession((s) => s.memberships)
  const chosen = useStaffSession((s) => s.orgId)
  const id = activeOrgId(memberships, chosen)
  return memberships.find((m) => m.org_id === id) ?? null
}
