import { CalendarClock, CalendarX } from 'lucide-react'
import { runReport } from '../../reporting/api'
import { rosterHours } from '../figures'
import { useWidgetData } from '../useWidgetData'
import type { WidgetProps } from '../widgetProps'
import { KeyFigureCard } from './KeyFigureCard'
import { WidgetLoading } from './WidgetState'

/** Shifts in the range and their scheduled hours. */
export function TotalShifts({ instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => runReport('roster', instants), dataKey)
  if (loading) return <WidgetLoading />
  const rows = data ?? []
  return (
    <KeyFigureCard
      Icon={CalendarClock}
      tone="teal"
      value={rows.length.toLocaleString('en-US')}
      caption={`${rosterHours(rows).toLocaleString('en-US')} hrs scheduled`}
    />
  )
}

/** Published shifts still short of staff. */
export function UnfilledShifts({ instants, dataKey }: WidgetProps) {
  const { data, loading } = useWidgetData(instants === null ? null : () => runReport('unfilled', instants), dataKey)
  if (loading) return <WidgetLoading />
  const count = (data ?? []).length
  return (
    <KeyFigureCard Icon={CalendarX} tone={count > 0 ? 'red' : 'green'} value={count.toLocaleString('en-US')} caption="Unfilled shifts" />
  )
}
