/**
 * The `org_id` claim of a JWT's payload segment (base64url JSON). The
 * signature and expiry are not checked; the service does that. Throws when the
 * token cannot be decoded.
 */
export function orgIdFromToken(token: string): string | null {
  const segment = token.split('.')[1]
  if (segment === undefined) throw new Error('token has no payload')
  const base64 = segment.replace(/-/g, '+').replace(/_/g, '/')
  const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4)
  const bytes = Uint8Array.from(atob(padded), (c) => c.charCodeAt(0))
  const payload: unknown = JSON.parse(new TextDecoder().decode(bytes))
  if (typeof payload !== 'object' || payload === null) throw new Error('token payload is not an object')
  const orgId = (payload as { org_id?: unknown }).org_id
  return typeof orgId === 'string' ? orgId : orgId === undefined || orgId === null ? null : String(orgId)
}
