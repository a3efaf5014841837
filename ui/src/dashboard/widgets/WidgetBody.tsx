import type { WidgetType } from '../widgetRegistry'
import type { WidgetProps } from '../widgetProps'
import {
  HoursTrendWidget,
  RevenueTrendWidget,
  ServiceMoneyWidget,
  ShiftsByServiceWidget,
  StaffCostWidget,
  StaffHoursWidget,
  TopClientsWidget,
} from './ChartWidgets'
import { FinancialFigure } from './FinancialFigure'
import { TotalShifts, UnfilledShifts } from './SchedulingFigure'
import { UpcomingShiftsWidget } from './UpcomingShiftsWidget'
import { WhosInWidget } from './WhosInWidget'

/** The body of a widget of `type`. */
export function WidgetBody({ type, ...props }: WidgetProps & { type: WidgetType }) {
  switch (type) {
    case 'fin_revenue':
      return <FinancialFigure kind="revenue" {...props} />
    case 'fin_cost':
      return <FinancialFigure kind="cost" {...props} />
    case 'fin_margin':
      return <FinancialFigure kind="margin" {...props} />
    case 'fin_trend':
      return <RevenueTrendWidget {...props} />
    case 'fin_by_service':
      return <ServiceMoneyWidget {...props} />
    case 'fin_top_clients':
      return <TopClientsWidget {...props} />
    case 'fin_labor_staff':
      return <StaffCostWidget {...props} />
    case 'sch_total':
      return <TotalShifts {...props} />
    case 'sch_unfilled':
      return <UnfilledShifts {...props} />
    case 'sch_hours_trend':
      return <HoursTrendWidget {...props} />
    case 'sch_staff_hours':
      return <StaffHoursWidget {...props} />
    case 'sch_by_service':
      return <ShiftsByServiceWidget {...props} />
    case 'sch_whos_in':
      return <WhosInWidget />
    case 'sch_upcoming':
      return <UpcomingShiftsWidget />
  }
}
