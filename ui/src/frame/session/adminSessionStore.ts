import { create } from 'zustand'
import { readPersisted, writePersisted } from '../persistedStore'

// The platform administrator's sign-in, independent of the organisation Session.

export const ADMIN_SESSION_STORAGE_KEY = 'tandor-admin'

export interface AdminSessionData {
  token: string | null
  adminId: string | null
  fullName: string | null
}

export interface AdminSessionState extends AdminSessionData {
  setAdmin(token: string, adminId: string, fullName: string): void
  logout(): void
}

const signedOut: AdminSessionData = { token: null, adminId: null, fullName: null }

export const useAdminSession = create<AdminSessionState>()((set) => ({
  ...signedOut,
  ...readPersisted(ADMIN_SESSION_STORAGE_KEY, signedOut),
  setAdmin: (token, adminId, fullName) => set({ token, adminId, fullName }),
  logout: () => set(signedOut),
}))

useAdminSession.subscribe((s) =>
  writePersisted(ADMIN_SESSION_STORAGE_KEY, {
    token: s.token,
    adminId: s.adminId,
    fullName: s.fullName,
  } satisfies AdminSessionData),
)
