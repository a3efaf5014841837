import { DollarSign, PiggyBank, Wallet } from 'lucide-react'
import { getFinancialTimeseries } from '../api'
import type { WidgetProps } from '../widgetProps'
import { formatMoney, marginCaption, sumDollars, trendPercent } from '../figures'
import { useWidgetData } from '../useWidgetData'
import { KeyFigureCard } from './KeyFigureCard'
import { WidgetLoading } from './WidgetState'

export type FinancialFigureKind = 'revenue' | 'cost' | 'margin'

/** Revenue, labour cost or margin over the range, with the trend across its buckets. */
export function FinancialFigure({ kind, range, instants, dataKey }: WidgetProps & { kind: FinancialFigureKind }) {
  const { data, loading } = useWidgetData(
    instants === null ? null : () => getFinancialTimeseries(instants, range.bucket),
    dataKey,
  )
  if (loading) return <WidgetLoading />
  const buckets = data ?? []
  const revenue = sumDollars(buckets.map((b) => b.revenue))
  const cost = sumDollars(buckets.map((b) => b.cost))
  switch (kind) {
    case 'revenue':
      return (
        <KeyFigureCard
          Icon={DollarSign}
          tone="blue"
          value={formatMoney(revenue)}
          caption="Revenue"
          trend={trendPercent(buckets.map((b) => b.revenue))}
        />
      )
    case 'cost':
      return (
        <KeyFigureCard
          Icon={Wallet}
          tone="amber"
          value={formatMoney(cost)}
          caption="Labor cost"
          trend={trendPercent(buckets.map((b) => b.cost))}
        />
      )
    case 'margin': {
      const margin = sumDollars([revenue, -cost])
      return (
        <KeyFigureCard
          Icon={PiggyBank}
          tone={margin >= 0 ? 'green' : 'red'}
          value={formatMoney(margin)}
          caption={marginCaption(revenue, cost)}
          trend={trendPercent(buckets.map((b) => b.revenue - b.cost))}
        />
      )
    }
  }
}
