import type { Shift } from '../scheduling/types'

// The line under each shift's times on the client detail page's grid.

/** The service type's name; null when the shift has none or its name is not known. */
export function clientShiftSubtitle(shift: Shift, serviceTypeNames: ReadonlyMap<string, string>): string | null {
  if (shift.service_type_id === null) return null
  return serviceTypeNames.get(shift.service_type_id) || null
}
