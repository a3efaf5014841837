import { wallDateTimeToIso } from '../frame/timeZones'

// A shift typed as a date plus start and end times of day in its zone. An end
// at or before the start falls on the next calendar day (equal times mean 24
// hours); each end is converted in the zone on its own day, so the length in
// real time follows any daylight-saving change in between.

export interface ShiftInstants {
  start_at: string
  end_at: string
}

/** `date` "yyyy-MM-dd", `startTime` and `endTime` "HH:mm" in the IANA `zone`. */
export function shiftInstants(date: string, startTime: string, endTime: string, zone: string): ShiftInstants {
  const endDate = minutesOfDay(endTime) > minutesOfDay(startTime) ? date : nextCalendarDay(date)
  return {
    start_at: wallDateTimeToIso(date, startTime, zone),
    end_at: wallDateTimeToIso(endDate, endTime, zone),
  }
}

function minutesOfDay(time: string): number {
  const [hour = NaN, minute = NaN] = time.split(':').map(Number)
  return hour * 60 + minute
}

/** "yyyy-MM-dd" of the following day; calendar arithmetic only, no zone. */
export function nextCalendarDay(date: string): string {
  const [year = NaN, month = NaN, day = NaN] = date.split('-').map(Number)
  return new Date(Date.UTC(year, month - 1, day + 1)).toISOString().slice(0, 10)
}
