// Arithmetic on "HH:mm" times of day. A span that ends at or before its start
// runs into the next day, so equal times span a whole day (1,440 minutes).

export const MINUTES_PER_DAY = 1440

/** Hours × 60 + minutes; a missing or unreadable part counts as 0. */
export function minutesOfDay(time: string): number {
  const [hours = '', minutes = ''] = time.split(':')
  const part = (text: string) => {
    const value = Number.parseInt(text, 10)
    return Number.isNaN(value) ? 0 : value
  }
  return part(hours) * 60 + part(minutes)
}

/** Minutes from `from` to `to`, 1 to 1,440. */
export function spanMinutes(from: string, to: string): number {
  const difference = minutesOfDay(to) - minutesOfDay(from)
  return difference <= 0 ? difference + MINUTES_PER_DAY : difference
}

/** Minutes of day (0–1439) as "HH:mm". */
export function timeFromMinutes(minutes: number): string {
  const wrapped = ((minutes % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY
  const hours = Math.floor(wrapped / 60)
  return `${String(hours).padStart(2, '0')}:${String(wrapped % 60).padStart(2, '0')}`
}

/** Halfway from `from` to `to`, on a quarter hour. */
export function halfwaySplitTime(from: string, to: string): string {
  const half = Math.round(spanMinutes(from, to) / 2 / 15) * 15
  return timeFromMinutes(minutesOfDay(from) + half)
}

/** [start, end of row 1, …, end of row n−1, end]: n + 1 entries; the last row always ends at `end`. */
export function segmentBoundaries(start: string, end: string, rowEnds: readonly string[]): string[] {
  return [start, ...rowEnds.slice(0, -1), end]
}

/** "45 min", "1 hour", "8 hours", "7h 30m". */
export function durationText(minutes: number): string {
  if (minutes < 60) return `${minutes} min`
  const hours = Math.floor(minutes / 60)
  const rest = minutes % 60
  if (rest === 0) return `${hours} ${hours === 1 ? 'hour' : 'hours'}`
  return `${hours}h ${rest}m`
}

/** "HH:mm" → "9:05 AM"; midnight is "12:00 AM", noon "12:00 PM". */
export function twelveHourText(time: string): string {
  const total = minutesOfDay(time)
  const hours = Math.floor(total / 60)
  const minutes = total % 60
  const shown = hours % 12 === 0 ? 12 : hours % 12
  return `${shown}:${String(minutes).padStart(2, '0')} ${hours < 12 ? 'AM' : 'PM'}`
}

/** Whether the end falls on the day after the start. */
export function endsNextDay(start: string, end: string): boolean {
  return minutesOfDay(end) <= minutesOfDay(start)
}
