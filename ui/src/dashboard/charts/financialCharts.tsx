import { Area, AreaChart, Bar, BarChart, CartesianGrid, Legend, Tooltip, XAxis, YAxis } from 'recharts'
import type { FinancialBucket, FinancialSummary } from '../api'
import type { Bucket } from '../dashboardRange'
import { bucketLabel, formatMoneyCompact, paletteColour } from '../figures'
import { AXIS_TICK, ChartBox, NAME_AXIS_WIDTH, moneyTooltip } from './chartParts'

// Money charts; loaded only when a board shows one of them.

const REVENUE = '#7367F0'
const COST = '#FF9F43'

/** Revenue and cost per bucket, each point labelled with its bucket's first day. */
export function RevenueCostChart({ buckets, bucket }: { buckets: readonly FinancialBucket[]; bucket: Bucket }) {
  const points = buckets.map((b) => ({ label: bucketLabel(b.bucket, bucket), revenue: b.revenue, cost: b.cost }))
  return (
    <ChartBox label="Revenue vs Cost">
      <AreaChart data={points} margin={{ top: 8, right: 12, left: 0, bottom: 0 }}>
        <CartesianGrid strokeDasharray="3 3" vertical={false} />
        <XAxis dataKey="label" tick={AXIS_TICK} />
        <YAxis tickFormatter={formatMoneyCompact} tick={AXIS_TICK} width={56} />
        <Tooltip formatter={moneyTooltip} />
        <Legend />
        <Area type="monotone" dataKey="revenue" name="Revenue" stroke={REVENUE} fill={REVENUE} fillOpacity={0.18} />
        <Area type="monotone" dataKey="cost" name="Cost" stroke={COST} fill={COST} fillOpacity={0.18} />
      </AreaChart>
    </ChartBox>
  )
}

/** One pair of columns per service type; neither series has a colour of its own. */
export function ServiceRevenueCostChart({ rows }: { rows: FinancialSummary['by_service'] }) {
  return (
    <ChartBox label="Revenue & Cost by Service">
      <BarChart data={[...rows]} margin={{ top: 8, right: 12, left: 0, bottom: 0 }}>
        <CartesianGrid strokeDasharray="3 3" vertical={false} />
        <XAxis dataKey="name" tick={AXIS_TICK} />
        <YAxis tickFormatter={formatMoneyCompact} tick={AXIS_TICK} width={56} />
        <Tooltip formatter={moneyTooltip} />
        <Legend />
        <Bar dataKey="revenue" name="Revenue" fill={paletteColour(0)} />
        <Bar dataKey="cost" name="Cost" fill={paletteColour(1)} />
      </BarChart>
    </ChartBox>
  )
}

function HorizontalMoneyBars({ label, rows, dataKey, name, colour }: {
  label: string
  rows: readonly { name: string }[]
  dataKey: string
  name: string
  colour: string
}) {
  return (
    <ChartBox label={label}>
      <BarChart data={[...rows]} layout="vertical" margin={{ top: 8, right: 16, left: 0, bottom: 0 }}>
        <CartesianGrid strokeDasharray="3 3" horizontal={false} />
        <XAxis type="number" tickFormatter={formatMoneyCompact} tick={AXIS_TICK} />
        <YAxis type="category" dataKey="name" tick={AXIS_TICK} width={NAME_AXIS_WIDTH} />
        <Tooltip formatter={moneyTooltip} />
        <Bar dataKey={dataKey} name={name} fill={colour} />
      </BarChart>
    </ChartBox>
  )
}

export function TopClientsChart({ rows }: { rows: FinancialSummary['by_client'] }) {
  return <HorizontalMoneyBars label="Top Clients by Revenue" rows={rows.slice(0, 8)} dataKey="revenue" name="Revenue" colour={paletteColour(0)} />
}

export function StaffCostChart({ rows }: { rows: FinancialSummary['by_staff'] }) {
  return <HorizontalMoneyBars label="Labor Cost by Staff" rows={rows.slice(0, 8)} dataKey="cost" name="Cost" colour={COST} />
}
