import { create } from 'zustand'
import { readPersisted, writePersisted } from '../persistedStore'

// The signed-in organisation user. Signed in means a non-empty token; the
// token's expiry is never read here — the service answers 401 instead.

export const SESSION_STORAGE_KEY = 'tandor-auth'

export interface SessionData {
  token: string | null
  userId: string | null
  fullName: string | null
  role: string | null
  orgId: string | null
  /** Keys granted by GET /api/permissions/me; null when that fetch failed. */
  permissions: string[] | null
}

export interface SessionState extends SessionData {
  setAuth(token: string, userId: string, fullName: string, role: string, orgId: string | null): void
  setPermissions(permissions: string[] | null): void
  logout(): void
}

const signedOut: SessionData = {
  token: null,
  userId: null,
  fullName: null,
  role: null,
  orgId: null,
  permissions: null,
}

export const useSession = create<SessionState>()((set) => ({
  ...signedOut,
  ...readPersisted(SESSION_STORAGE_KEY, signedOut),
  setAuth: (token, userId, fullName, role, orgId) => set({ token, userId, fullName, role, orgId }),
  setPermissions: (permissions) => set({ permissions }),
  logout: () => set(signedOut),
}))

useSession.subscribe((s) =>
  writePersisted(SESSION_STORAGE_KEY, {
    token: s.token,
    userId: s.userId,
    fullName: s.fullName,
    role: s.role,
    orgId: s.orgId,
    permissions: s.permissions,
  } satisfies SessionData),
)

export function isSignedIn(session: Pick<SessionData, 'token'>): boolean {
  return typeof session.token === 'string' && session.token !== ''
}
