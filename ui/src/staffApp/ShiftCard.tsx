import { ClockControls } from './ClockControls'
import { clockStateText } from './clockActions'
import { timeRange } from './dates'
import { Pill } from './Pill'
import { shiftStatusText } from './requestTexts'
import { ShiftPlace } from './ShiftPlace'
import type { MyShift } from './types'

export function ShiftCard({ shift, now, onClocked }: { shift: MyShift; now: Date; onClocked(): void }) {
  const status = shiftStatusText(shift.status)
  const state = clockStateText(shift.clock_state)
  return (
    <li className="sa-card">
      <div className="sa-card-top">
        <strong className="sa-time">{timeRange(shift.start_at, shift.end_at, shift.timezone)}</strong>
        {status && <Pill status={status} />}
      </div>
      <ShiftPlace
        locationName={shift.location?.name ?? null}
        address={shift.location?.address ?? null}
        clientName={shift.client_name}
        serviceName={shift.service_type_name}
      />
      {shift.notes ? <p className="sa-note">{shift.notes}</p> : null}
      {state && <p className="sa-state">{state}</p>}
      <ClockControls shift={shift} now={now} onClocked={onClocked} />
    </li>
  )
}
