export const CODE_LENGTH = 6

/** Keeps only the ASCII digits of typed or pasted text, at most six. */
export function codeDigits(text: string): string {
  return text.replace(/[^0-9]/g, '').slice(0, CODE_LENGTH)
}

export function isCompleteCode(code: string): boolean {
  return /^[0-9]{6}$/.test(code)
}
