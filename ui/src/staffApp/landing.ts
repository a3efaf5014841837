/** Where a fresh sign-in goes: invitations first, then the organisation choice, then the shifts. */
export function landingPath(membershipCount: number, pendingInvites: number): string {
  if (pendingInvites > 0 || membershipCount === 0) return '/invites'
  return membershipCount > 1 ? '/orgs' : '/shifts'
}
