import { formatDistance } from 'date-fns'

/** "3 minutes ago", "about 2 hours ago", "in 5 minutes": the distance from `now` in English words. */
export function timeAgo(instant: string | number | Date, now: number): string {
  return formatDistance(new Date(instant), now, { addSuffix: true })
}

/** The subtitle tail after a load: relative words, or an ellipsis before the first success. */
export function updatedAgo(loadedAt: number | null, now: number): string {
  return loadedAt === null ? '…' : timeAgo(loadedAt, now)
}
