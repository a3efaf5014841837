// Persisted stores keep one local-storage entry each, as the JSON text
// {"state": {...data fields}, "version": 0}. Entries with another version or
// unreadable text are ignored. Without usable storage the stores live in memory.

const STORE_VERSION = 0

/** The stored fields that replace the defaults, or an empty object. */
export function readPersisted<T extends object>(key: string, defaults: T): Partial<T> {
  let text: string | null
  try {
    text = localStorage.getItem(key)
  } catch {
    return {}
  }
  if (text === null) return {}
  let record: unknown
  try {
    record = JSON.parse(text)
  } catch {
    return {}
  }
  if (!isRecord(record) || record.version !== STORE_VERSION || !isRecord(record.state)) return {}
  const stored = record.state
  const restored: Partial<T> = {}
  for (const name of Object.keys(defaults) as (keyof T & string)[]) {
    if (name in stored) restored[name] = stored[name] as T[keyof T & string]
  }
  return restored
}

export function writePersisted(key: string, state: object): void {
  try {
    localStorage.setItem(key, JSON.stringify({ state, version: STORE_VERSION }))
  } catch {
    // Storage full or disabled: the store keeps working in memory.
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}
