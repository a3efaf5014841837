import { lazy, Suspense, type ReactNode } from 'react'
import { orgTimeZone } from '../../frame/timeZones'
import { runReport } from '../../reporting/api'
import { getFinancialSummary, getFinancialTimeseries } from '../api'
import { hoursPerDay, shiftsPerService, topStaffHours } from '../figures'
import { useWidgetData } from '../useWidgetData'
import type { WidgetProps } from '../widgetProps'
import { WidgetLoading, WidgetNoData } from './WidgetState'

// Chart widgets: each loads its data here and draws it with a chart module
// fetched on first use, one module per family, so the charting library stays
// out of every download until a board shows a chart.

const financialCharts = () => import('../charts/financialCharts')
const schedulingCharts = () => import('../charts/schedulingCharts')
const RevenueCostChart = lazy(() => financialCharts().then((m) => ({ default: m.RevenueCostChart })))
const ServiceRevenueCostChart = lazy(() => financialCharts().then((m) => ({ default: m.ServiceRevenueCostChart })))
const TopClientsChart = lazy(() => financialCharts().then((m) => ({ default: m.TopClientsChart })))
const StaffCostChart = lazy(() => financialCharts().then((m) => ({ default: m.StaffCostChart })))
const HoursTrendChart = lazy(() => schedulingCharts().then((m) => ({ default: m.HoursTrendChart })))
const StaffHoursChart = lazy(() => schedulingCharts().then((m) => ({ default: m.StaffHoursChart })))
const ShiftsByServiceChart = lazy(() => schedulingCharts().then((m) => ({ default: m.ShiftsByServiceChart })))

function Chart({ loading, empty, children }: { loading: boolean; empty: boolean; children: ReactNode }) {
  if (loading) return <WidgetLoading />
  if (empty) return <WidgetNoData />
  return <Suspense fallback={<WidgetLoading />}>{children}</Suspense>
}

export function RevenueTrendWidget({ range, instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => getFinancialTimeseries(instants, range.bucket), dataKey)
  return (
    <Chart loading={loading} empty={(data ?? []).length === 0}>
      <RevenueCostChart buckets={data ?? []} bucket={range.bucket} />
    </Chart>
  )
}

function useSummary({ instants, dataKey }: WidgetProps) {
  return useWidgetData(instants === null ? null : () => getFinancialSummary(instants), dataKey)
}

export function ServiceMoneyWidget(props: WidgetProps) {
  const { data, loading } = useSummary(props)
  const rows = data?.by_service ?? []
  return (
    <Chart loading={loading} empty={rows.length === 0}>
      <ServiceRevenueCostChart rows={rows} />
    </Chart>
  )
}

export function TopClientsWidget(props: WidgetProps) {
  const { data, loading } = useSummary(props)
  const rows = data?.by_client ?? []
  return (
    <Chart loading={loading} empty={rows.length === 0}>
      <TopClientsChart rows={rows} />
    </Chart>
  )
}

export function StaffCostWidget(props: WidgetProps) {
  const { data, loading } = useSummary(props)
  const rows = data?.by_staff ?? []
  return (
    <Chart loading={loading} empty={rows.length === 0}>
      <StaffCostChart rows={rows} />
    </Chart>
  )
}

export function HoursTrendWidget({ instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => runReport('roster', instants), dataKey)
  const days = hoursPerDay(data ?? [], orgTimeZone())
  return (
    <Chart loading={loading} empty={days.length === 0}>
      <HoursTrendChart days={days} />
    </Chart>
  )
}

export function StaffHoursWidget({ instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => runReport('staff_hours', instants), dataKey)
  const rows = topStaffHours(data ?? [])
  return (
    <Chart loading={loading} empty={rows.length === 0}>
      <StaffHoursChart rows={rows} />
    </Chart>
  )
}

export function ShiftsByServiceWidget({ instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => runReport('roster', instants), dataKey)
  const slices = shiftsPerService(data ?? [])
  return (
    <Chart loading={loading} empty={slices.length === 0}>
      <ShiftsByServiceChart slices={slices} />
    </Chart>
  )
}
