const TOKEN_ERROR = /ExpiredSignature|InvalidSignature|InvalidToken|invalid token|missing token|unauthor/i

/** True when a failure text names an expired, invalid or missing token. */
export function isTokenError(text: string): boolean {
  return TOKEN_ERROR.test(text)
}
