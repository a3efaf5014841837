import { lastNinetyDays, thisMonth, thisWeek, type DateRange } from '../reporting/reportRange'

// The dashboard's range: two calendar dates and the bucket size of its series.

export type Bucket = 'day' | 'week' | 'month'

export interface DashboardRange extends DateRange {
  bucket: Bucket
}

export const BUCKET_OPTIONS: readonly { bucket: Bucket; label: string }[] = [
  { bucket: 'day', label: 'Daily' },
  { bucket: 'week', label: 'Weekly' },
  { bucket: 'month', label: 'Monthly' },
]

export type RangePreset = 'week' | 'month' | '90d'

export const RANGE_PRESETS: readonly { preset: RangePreset; label: string }[] = [
  { preset: 'week', label: 'Week' },
  { preset: 'month', label: 'Month' },
  { preset: '90d', label: '90d' },
]

export function presetRange(preset: RangePreset, today: Date): DashboardRange {
  switch (preset) {
    case 'week':
      return { ...thisWeek(today), bucket: 'day' }
    case 'month':
      return { ...thisMonth(today), bucket: 'day' }
    case '90d':
      return { ...lastNinetyDays(today), bucket: 'week' }
  }
}

/** What the page opens with: this month, daily. */
export const initialRange = (today: Date) => presetRange('month', today)
