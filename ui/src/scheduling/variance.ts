// Worked against scheduled time of one shift. Minutes are whole minutes,
// each duration rounded on its own before they are compared.

/** Within this many minutes either way a shift counts as on time. */
export const ON_TIME_TOLERANCE_MINUTES = 10

export type VarianceKind = 'none' | 'open' | 'on_time' | 'long' | 'short'

export type ShiftVariance =
  | { kind: 'none' | 'open'; scheduledMin: number }
  | { kind: 'on_time' | 'long' | 'short'; scheduledMin: number; actualMin: number; varianceMin: number }

export interface VarianceTimes {
  start_at: string
  end_at: string
  actual_start_at: string | null
  actual_end_at: string | null
}

export const VARIANCE_LABELS: Record<Exclude<VarianceKind, 'none'>, string> = {
  on_time: 'On time',
  long: 'Long',
  short: 'Short',
  open: 'Clocked in',
}

export const VARIANCE_TONES: Record<Exclude<VarianceKind, 'none'>, 'green' | 'amber' | 'orange' | 'blue'> = {
  on_time: 'green',
  long: 'amber',
  short: 'orange',
  open: 'blue',
}

function minutesBetween(from: string, to: string): number {
  return Math.round((Date.parse(to) - Date.parse(from)) / 60_000)
}

export function shiftVariance(times: VarianceTimes): ShiftVariance {
  const scheduledMin = minutesBetween(times.start_at, times.end_at)
  if (times.actual_start_at === null) return { kind: 'none', scheduledMin }
  if (times.actual_end_at === null) return { kind: 'open', scheduledMin }
  const actualMin = minutesBetween(times.actual_start_at, times.actual_end_at)
  const varianceMin = actualMin - scheduledMin
  const kind =
    varianceMin > ON_TIME_TOLERANCE_MINUTES ? 'long' : varianceMin < -ON_TIME_TOLERANCE_MINUTES ? 'short' : 'on_time'
  return { kind, scheduledMin, actualMin, varianceMin }
}

/** "0m", "+1h 5m", "−25m" (U+2212), "+2h". */
export function formatSignedDuration(minutes: number): string {
  if (minutes === 0) return '0m'
  const sign = minutes > 0 ? '+' : '\u2212'
  const magnitude = Math.abs(minutes)
  const hours = Math.floor(magnitude / 60)
  const rest = magnitude % 60
  if (hours === 0) return `${sign}${rest}m`
  if (rest === 0) return `${sign}${hours}h`
  return `${sign}${hours}h ${rest}m`
}

/** Badge text: "—" without clock-in; long and short add a blank and the signed variance. */
export function varianceText(variance: ShiftVariance): string {
  switch (variance.kind) {
    case 'none':
      return '\u2014'
    case 'open':
    case 'on_time':
      return VARIANCE_LABELS[variance.kind]
    case 'long':
    case 'short':
      return `${VARIANCE_LABELS[variance.kind]} ${formatSignedDuration(variance.varianceMin)}`
  }
}
