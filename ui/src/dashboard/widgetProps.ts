import type { RangeInstants } from '../reporting/reportRange'
import type { DashboardRange } from './dashboardRange'

/** What every widget body receives. */
export interface WidgetProps {
  range: DashboardRange
  /** The range as request instants; null while a date field is half typed. */
  instants: RangeInstants | null
  /** Changes whenever the inputs a widget loads with change. */
  dataKey: string
}
