import { format } from 'date-fns'

/** Today's calendar date on this device, "yyyy-MM-dd": the default of effective-date fields. */
export function todayOnDevice(): string {
  return format(new Date(), 'yyyy-MM-dd')
}
