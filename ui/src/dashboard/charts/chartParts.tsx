import type { ReactElement } from 'react'
import { ResponsiveContainer } from 'recharts'
import { formatMoney } from '../figures'

// Shared pieces of the dashboard's charts (loaded with the charts only).

/** Fills the widget body, which the grid sizes. */
export function ChartBox({ label, children }: { label: string; children: ReactElement }) {
  return (
    <div className="widget-chart" role="img" aria-label={label}>
      <ResponsiveContainer width="100%" height="100%">
        {children}
      </ResponsiveContainer>
    </div>
  )
}

export const moneyTooltip = (value: unknown) => formatMoney(Number(value))

export const AXIS_TICK = { fontSize: 11 }

/** Room for a first and last name on one line beside horizontal bars. */
export const NAME_AXIS_WIDTH = 120
