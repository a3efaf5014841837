import { format } from 'date-fns'
import { countLabel } from '../../shared/listFilter'

// The list's counted texts. {s} is an "s" unless the count is 1; numbers use
// the locale's digit grouping.

const num = (n: number, locale?: string) => n.toLocaleString(locale)
const s = (n: number) => (n === 1 ? '' : 's')

/** The count at the top right of the filter bar. */
export function countText(loading: boolean, n: number, locale?: string): string {
  return loading ? 'Loading…' : countLabel(n, 'shift', locale)
}

export function exportLabel(n: number, locale?: string): string {
  return `Export ${countLabel(n, 'shift', locale)}`
}

export function selectedText(n: number, locale?: string): string {
  return `${countLabel(n, 'shift', locale)} selected`
}

/** The badge of the bulk bar: "99+" above 99. */
export function selectedBadge(n: number): string {
  return n > 99 ? '99+' : String(n)
}

export function publishLabel(drafts: number, locale?: string): string {
  return `Publish ${countLabel(drafts, 'draft', locale)}`
}

export function deleteLabel(n: number, locale?: string): string {
  return `Delete ${num(n, locale)}`
}

export function deleteTitle(n: number, locale?: string): string {
  return `Delete ${countLabel(n, 'shift', locale)}?`
}

export const DELETE_MESSAGE = 'Recurring shifts will only cancel this occurrence. This action cannot be undone.'

export function pageSelectedText(onPage: number, locale?: string): string {
  return `All ${num(onPage, locale)} shift${s(onPage)} on this page ${onPage === 1 ? 'is' : 'are'} selected.`
}

export function selectAllMatchingLabel(matching: number, locale?: string): string {
  return `Select all ${num(matching, locale)} shift${s(matching)} matching your filters`
}

export function allSelectedText(matching: number, locale?: string): string {
  return `All ${num(matching, locale)} shift${s(matching)} ${matching === 1 ? 'is' : 'are'} selected.`
}

export type BulkAction = 'payroll' | 'billing' | 'both' | 'publish' | 'delete'

const ACTION_VERB: Record<BulkAction, string> = {
  payroll: 'approved for payroll',
  billing: 'approved for billing',
  both: 'approved',
  publish: 'published',
  delete: 'cancelled',
}

/** "2 of 5 shifts could not be published. <first service error>" */
export function failureNotice(action: BulkAction, failed: number, total: number, firstError: string, locale?: string): string {
  const subject = `${num(failed, locale)} of ${countLabel(total, 'shift', locale)}`
  return `${subject} could not be ${ACTION_VERB[action]}. ${firstError}`
}

/** "shifts-export-2026-03-02.csv", dated on this device. */
export function exportFileName(today: Date): string {
  return `shifts-export-${format(today, 'yyyy-MM-dd')}.csv`
}
