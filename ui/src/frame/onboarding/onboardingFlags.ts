// Per-organisation, per-installation flags of the onboarding panels. Stored as
// the text "1"; any other value or no entry means not set. Never cleared.

export const OWNER_SETUP_DISMISSED = 'tandor-owner-setup-dismissed:'
export const OWNER_PERMS_REVIEWED = 'tandor-owner-perms-reviewed:'
export const GET_STARTED_DISMISSED = 'tandor-get-started-dismissed:'

export function readFlag(prefix: string, orgId: string | null): boolean {
  try {
    return localStorage.getItem(prefix + String(orgId)) === '1'
  } catch {
    return false
  }
}

export function setFlag(prefix: string, orgId: string | null): void {
  try {
    localStorage.setItem(prefix + String(orgId), '1')
  } catch {
    // Storage unavailable: the panel hides for this run only.
  }
}
