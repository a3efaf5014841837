import { Area, AreaChart, Bar, BarChart, CartesianGrid, Cell, Legend, Pie, PieChart, Tooltip, XAxis, YAxis } from 'recharts'
import { paletteColour } from '../figures'
import { AXIS_TICK, ChartBox, NAME_AXIS_WIDTH } from './chartParts'

// Scheduling charts; loaded only when a board shows one of them.

const HOURS = '#28C76F'

export function HoursTrendChart({ days }: { days: readonly { label: string; hours: number }[] }) {
  return (
    <ChartBox label="Scheduled Hours Trend">
      <AreaChart data={[...days]} margin={{ top: 8, right: 12, left: 0, bottom: 0 }}>
        <CartesianGrid strokeDasharray="3 3" vertical={false} />
        <XAxis dataKey="label" tick={AXIS_TICK} />
        <YAxis tick={AXIS_TICK} width={40} />
        <Tooltip />
        <Area type="monotone" dataKey="hours" name="Hours" stroke={HOURS} fill={HOURS} fillOpacity={0.18} />
      </AreaChart>
    </ChartBox>
  )
}

export function StaffHoursChart({ rows }: { rows: readonly { name: string; hours: number }[] }) {
  return (
    <ChartBox label="Staff Hours">
      <BarChart data={[...rows]} layout="vertical" margin={{ top: 8, right: 16, left: 0, bottom: 0 }}>
        <CartesianGrid strokeDasharray="3 3" horizontal={false} />
        <XAxis type="number" tick={AXIS_TICK} />
        <YAxis type="category" dataKey="name" tick={AXIS_TICK} width={NAME_AXIS_WIDTH} />
        <Tooltip />
        <Bar dataKey="hours" name="Hours" fill={HOURS} />
      </BarChart>
    </ChartBox>
  )
}

/** A donut of shift counts per service type, always with its legend. */
export function ShiftsByServiceChart({ slices }: { slices: readonly { name: string; count: number }[] }) {
  return (
    <ChartBox label="Shifts by Service">
      <PieChart>
        <Pie data={[...slices]} dataKey="count" nameKey="name" innerRadius="50%" outerRadius="75%" paddingAngle={1}>
          {slices.map((slice, index) => (
            <Cell key={slice.name} fill={paletteColour(index)} />
          ))}
        </Pie>
        <Tooltip />
        <Legend />
      </PieChart>
    </ChartBox>
  )
}
