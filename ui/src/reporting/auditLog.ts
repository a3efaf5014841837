import type { AuditEntry } from './api'
import type { CsvValue } from './csv'
import { formatOnDevice } from './zonedText'

// Texts of the audit log page. Times are on this device's clock.

export type BadgeTone = 'red' | 'yellow' | 'green' | 'blue' | 'grey'

/** The actions offered as filters, in this order. */
export const AUDIT_ACTIONS: readonly { action: string; label: string; tone: BadgeTone }[] = [
  { action: 'cancelled', label: 'Cancelled', tone: 'red' },
  { action: 'updated', label: 'Updated', tone: 'yellow' },
  { action: 'published', label: 'Published', tone: 'green' },
  { action: 'staff_assigned', label: 'Staff Assigned', tone: 'blue' },
  { action: 'staff_unassigned', label: 'Staff Unassigned', tone: 'grey' },
]

export const AUDIT_TABLES: readonly string[] = ['shifts']

/** Another action word is shown as written, on grey. */
export function actionBadge(action: string): { label: string; tone: BadgeTone } {
  const known = AUDIT_ACTIONS.find((entry) => entry.action === action)
  return known ?? { label: action, tone: 'grey' }
}

export const SYSTEM_ACTOR = 'System'

export const timestampText = (entry: AuditEntry) => formatOnDevice(entry.created_at, 'MMM d, yyyy h:mm a')

export const hasChangeData = (entry: AuditEntry) => entry.old_data !== null || entry.new_data !== null

/** Two-space indented JSON; "—" for an empty record. */
export function recordJson(data: Record<string, unknown>): string {
  return Object.keys(data).length === 0 ? '\u2014' : JSON.stringify(data, null, 2)
}

export const AUDIT_CSV_FILE = 'audit-log.csv'
export const AUDIT_CSV_HEADER = ['Timestamp', 'Actor', 'Action', 'Table', 'Record ID']

/** The action word, not its label; the time to the second on this device. */
export function auditCsvRows(entries: readonly AuditEntry[]): CsvValue[][] {
  return entries.map((entry) => [
    formatOnDevice(entry.created_at, 'yyyy-MM-dd HH:mm:ss'),
    entry.actor_name ?? SYSTEM_ACTOR,
    entry.action,
    entry.table_name,
    entry.record_id,
  ])
}
