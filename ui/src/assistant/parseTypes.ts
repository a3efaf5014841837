// Records exchanged with the host's on-device parse commands. Keys of the
// native boundary are lower camel case; ids are UUID texts.

export interface ContextEntry {
  id: string
  name: string
}

/** The organisation's names and ids that a request may mention. */
export interface ParseContext {
  staff: ContextEntry[]
  locations: ContextEntry[]
  services: ContextEntry[]
}

/** One drafted shift or series; every key is present, absent values are null. */
export interface ShiftDraft {
  staffId: string | null
  staffName: string | null
  locationId: string | null
  serviceTypeId: string | null
  startTime: string | null
  endTime: string | null
  rrule: string | null
  date: string | null
  notes: string | null
}
