import { invokeOwnCommand } from '../frame/ownCommands'
import { serviceRequest } from '../frame/serviceRequest'
import type { ContextEntry, ParseContext, ShiftDraft } from './parseTypes'

interface NamedRecord {
  id: string
  name: string
}

interface StaffRecord {
  id: string
  full_name: string
}

/**
 * Reads staff, locations and service types together, every record in the order
 * the service returns it (active or not). Runs anew for each parse, so a name
 * added a moment ago can be matched; a failed read fails the parse.
 */
export async function loadParseContext(): Promise<ParseContext> {
  const [staff, locations, services] = await Promise.all([
    serviceRequest('GET', '/api/staff') as Promise<StaffRecord[]>,
    serviceRequest('GET', '/api/locations') as Promise<NamedRecord[]>,
    serviceRequest('GET', '/api/service-types') as Promise<NamedRecord[]>,
  ])
  const entry = (id: string, name: string): ContextEntry => ({ id, name })
  return {
    staff: staff.map((s) => entry(s.id, s.full_name)),
    locations: locations.map((l) => entry(l.id, l.name)),
    services: services.map((s) => entry(s.id, s.name)),
  }
}

/** One draft for the shift editor's one-line fill. */
export async function parseShiftRequest(text: string): Promise<ShiftDraft> {
  const context = await loadParseContext()
  return (await invokeOwnCommand('parse_shift_request', { text, context })) as ShiftDraft
}

/** One draft per distinct shift or series the sentence asks for. */
export async function parseScheduleRequest(text: string): Promise<ShiftDraft[]> {
  const context = await loadParseContext()
  return (await invokeOwnCommand('parse_schedule_request', { text, context })) as ShiftDraft[]
}
