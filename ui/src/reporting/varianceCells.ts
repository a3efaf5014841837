import { formatSignedDuration, shiftVariance, type ShiftVariance } from '../scheduling/variance'
import type { VarianceRow } from './api'

// How the variance report reads worked against scheduled time. The shared
// rule classifies; this page names an open shift "No clock-out".

export type ReportVarianceKind = ShiftVariance['kind']

export const REPORT_VARIANCE_LABELS: Record<Exclude<ReportVarianceKind, 'none'>, string> = {
  on_time: 'On time',
  long: 'Long',
  short: 'Short',
  open: 'No clock-out',
}

export const varianceOf = (row: VarianceRow): ShiftVariance => shiftVariance(row)

const hoursText = (minutes: number) => (minutes / 60).toFixed(2)

/** Worked hours with two decimals, or null without a full clock-in and clock-out. */
export function workedHours(variance: ShiftVariance): string | null {
  return 'actualMin' in variance ? hoursText(variance.actualMin) : null
}

/** Table cell: "Long (+25m)", "No clock-out", or "—" without a clock-in. */
export function varianceCellText(variance: ShiftVariance): string {
  switch (variance.kind) {
    case 'none':
      return '\u2014'
    case 'open':
      return REPORT_VARIANCE_LABELS.open
    case 'on_time':
    case 'long':
    case 'short':
      return `${REPORT_VARIANCE_LABELS[variance.kind]} (${formatSignedDuration(variance.varianceMin)})`
  }
}

/** CSV Result cell: the label, or the bare kind word for a kind without one. */
export function varianceResultWord(variance: ShiftVariance): string {
  return variance.kind === 'none' ? variance.kind : REPORT_VARIANCE_LABELS[variance.kind]
}

export interface VarianceCounts {
  on_time: number
  long: number
  short: number
}

export function countVarianceKinds(rows: readonly VarianceRow[]): VarianceCounts {
  const counts: VarianceCounts = { on_time: 0, long: 0, short: 0 }
  for (const row of rows) {
    const kind = varianceOf(row).kind
    if (kind === 'on_time' || kind === 'long' || kind === 'short') counts[kind] += 1
  }
  return counts
}
