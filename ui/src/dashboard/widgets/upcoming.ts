import { zoneForLocation, zoneSuffix } from '../../frame/timeZones'
import { formatInZone } from '../../reporting/zonedText'
import type { UpcomingShift } from '../api'

export const UPCOMING_DAYS = 7
export const UPCOMING_LIMIT = 30

/** From `now` to seven days on. */
export function upcomingWindow(now: Date): { from: string; to: string } {
  return { from: now.toISOString(), to: new Date(now.getTime() + UPCOMING_DAYS * 86_400_000).toISOString() }
}

export interface UpcomingLine {
  id: string
  /** "Thu Mar 5, 9:00 AM EST · Personal care" */
  heading: string
  staff: string
  client: string | null
  staffed: boolean
}

/** The first 30 shifts by start, each in its own location's zone. */
export function upcomingLines(rows: readonly UpcomingShift[]): UpcomingLine[] {
  return [...rows]
    .sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at))
    .slice(0, UPCOMING_LIMIT)
    .map((row) => {
      const zone = zoneForLocation(row.location_id)
      const start = formatInZone(row.start_at, zone, 'EEE MMM d, h:mm a')
      const suffix = zoneSuffix(zone, Date.parse(row.start_at))
      const staffed = row.staff_names !== null && row.staff_names.trim() !== ''
      return {
        id: row.shift_id,
        heading: `${start}${suffix} \u00b7 ${row.service_type_name || 'Shift'}`,
        staff: staffed ? row.staff_names! : 'Unassigned',
        client: row.client_name,
        staffed,
      }
    })
}
