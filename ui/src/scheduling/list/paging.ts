// Paging of the filtered shift rows. Pages count from 1.

export const PAGE_SIZE = 25

/** At least one page, so an empty list reads "Page 1 of 1". */
export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / PAGE_SIZE))
}

/** A page past the end (rows went away on reload) shows the last page. */
export function clampPage(page: number, total: number): number {
  return Math.min(Math.max(1, page), pageCount(total))
}

export function pageRows<T>(rows: readonly T[], page: number): T[] {
  const start = (clampPage(page, rows.length) - 1) * PAGE_SIZE
  return rows.slice(start, start + PAGE_SIZE)
}

/** "No results", or "Showing 26–50 of 60". */
export function footerText(total: number, page: number, locale?: string): string {
  if (total === 0) return 'No results'
  const first = (clampPage(page, total) - 1) * PAGE_SIZE + 1
  const last = Math.min(total, first + PAGE_SIZE - 1)
  const n = (value: number) => value.toLocaleString(locale)
  return `Showing ${n(first)}\u2013${n(last)} of ${n(total)}`
}
