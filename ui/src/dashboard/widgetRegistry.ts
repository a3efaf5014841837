// The widget types a dashboard can hold. Sizes are in grid cells: w columns of
// 12, h rows of 30 px. Financial widgets are for managers and owners only.

export type WidgetType =
  | 'fin_revenue'
  | 'fin_cost'
  | 'fin_margin'
  | 'fin_trend'
  | 'fin_by_service'
  | 'fin_top_clients'
  | 'fin_labor_staff'
  | 'sch_total'
  | 'sch_unfilled'
  | 'sch_hours_trend'
  | 'sch_staff_hours'
  | 'sch_by_service'
  | 'sch_whos_in'
  | 'sch_upcoming'

export type WidgetCategory = 'financial' | 'scheduling'

export interface WidgetTypeInfo {
  type: WidgetType
  title: string
  category: WidgetCategory
  managersOnly: boolean
  w: number
  h: number
  minW: number
  minH: number
}

function widget(
  type: WidgetType,
  title: string,
  category: WidgetCategory,
  [w, h]: [number, number],
  [minW, minH]: [number, number],
): WidgetTypeInfo {
  return { type, title, category, managersOnly: category === 'financial', w, h, minW, minH }
}

/** In palette order. */
export const WIDGET_TYPES: readonly WidgetTypeInfo[] = [
  widget('fin_revenue', 'Revenue', 'financial', [3, 3], [2, 2]),
  widget('fin_cost', 'Labor Cost', 'financial', [3, 3], [2, 2]),
  widget('fin_margin', 'Margin', 'financial', [3, 3], [2, 2]),
  widget('fin_trend', 'Revenue vs Cost', 'financial', [6, 8], [4, 6]),
  widget('fin_by_service', 'Revenue & Cost by Service', 'financial', [6, 8], [4, 6]),
  widget('fin_top_clients', 'Top Clients by Revenue', 'financial', [4, 8], [3, 6]),
  widget('fin_labor_staff', 'Labor Cost by Staff', 'financial', [4, 8], [3, 6]),
  widget('sch_total', 'Total Shifts', 'scheduling', [3, 3], [2, 2]),
  widget('sch_unfilled', 'Unfilled Shifts', 'scheduling', [3, 3], [2, 2]),
  widget('sch_hours_trend', 'Scheduled Hours Trend', 'scheduling', [6, 8], [4, 6]),
  widget('sch_staff_hours', 'Staff Hours', 'scheduling', [4, 8], [3, 6]),
  widget('sch_by_service', 'Shifts by Service', 'scheduling', [4, 8], [3, 6]),
  widget('sch_whos_in', "Who's In Now", 'scheduling', [3, 8], [2, 5]),
  widget('sch_upcoming', 'Upcoming Shifts (7d)', 'scheduling', [4, 8], [3, 5]),
]

const BY_TYPE = new Map<string, WidgetTypeInfo>(WIDGET_TYPES.map((info) => [info.type, info]))

/** Undefined for a type this version does not know. */
export function widgetInfo(type: string): WidgetTypeInfo | undefined {
  return BY_TYPE.get(type)
}

export function isWidgetType(type: unknown): type is WidgetType {
  return typeof type === 'string' && BY_TYPE.has(type)
}

/** `isManager`: the role ranks manager or above. */
export function mayShowWidget(type: WidgetType, isManager: boolean): boolean {
  return isManager || !BY_TYPE.get(type)!.managersOnly
}

/** The types the palette offers, in order. */
export function allowedWidgetTypes(isManager: boolean): WidgetTypeInfo[] {
  return WIDGET_TYPES.filter((info) => isManager || !info.managersOnly)
}
