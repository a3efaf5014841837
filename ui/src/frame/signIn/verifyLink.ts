/** Opens the sign-up page directly at its verification step for this address. */
export function verifyLink(email: string): string {
  return `/signup?verify=${encodeURIComponent(email)}`
}
