import { describe, expect, it } from 'vitest'
import { allowedWidgetTypes, mayShowWidget, WIDGET_TYPES, widgetInfo } from './widgetRegistry'

describe('widget registry', () => {
  it.each([
    ['fin_revenue', 'Revenue', true, 3, 3, 2, 2],
    ['fin_cost', 'Labor Cost', true, 3, 3, 2, 2],
    ['fin_margin', 'Margin', true, 3, 3, 2, 2],
    ['fin_trend', 'Revenue vs Cost', true, 6, 8, 4, 6],
    ['fin_by_service', 'Revenue & Cost by Service', true, 6, 8, 4, 6],
    ['fin_top_clients', 'Top Clients by Revenue', true, 4, 8, 3, 6],
    ['fin_labor_staff', 'Labor Cost by Staff', true, 4, 8, 3, 6],
    ['sch_total', 'Total Shifts', false, 3, 3, 2, 2],
    ['sch_unfilled', 'Unfilled Shifts', false, 3, 3, 2, 2],
    ['sch_hours_trend', 'Scheduled Hours Trend', false, 6, 8, 4, 6],
    ['sch_staff_hours', 'Staff Hours', false, 4, 8, 3, 6],
    ['sch_by_service', 'Shifts by Service', false, 4, 8, 3, 6],
    ['sch_whos_in', "Who's In Now", false, 3, 8, 2, 5],
    ['sch_upcoming', 'Upcoming Shifts (7d)', false, 4, 8, 3, 5],
  ] as const)('%s: "%s", managers only %s, %i × %i, at least %i × %i', (type, title, managersOnly, w, h, minW, minH) => {
    expect(widgetInfo(type)).toMatchObject({ title, managersOnly, w, h, minW, minH })
  })

  it('holds exactly the fourteen types, each once', () => {
    expect(new Set(WIDGET_TYPES.map((info) => info.type)).size).toBe(WIDGET_TYPES.length)
    expect(WIDGET_TYPES).toHaveLength(14)
  })

  it('knows no other type', () => {
    expect(widgetInfo('fin_profit')).toBeUndefined()
  })

  it.each([
    [true, 14, true],
    [false, 7, false],
  ])('for a manager %s offers %i types; financial ones shown: %s', (isManager, count, financialShown) => {
    const allowed = allowedWidgetTypes(isManager)
    expect(allowed).toHaveLength(count)
    expect(allowed.every((info) => isManager || info.category === 'scheduling')).toBe(true)
    expect(mayShowWidget('fin_margin', isManager)).toBe(financialShown)
    expect(mayShowWidget('sch_whos_in', isManager)).toBe(true)
  })
})
