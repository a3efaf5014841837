import { GetStartedPanel } from '../../frame/onboarding/GetStartedPanel'

export function SchedulePage() {
  return (
    <div className="page">
      <h1 className="page-title">Schedule</h1>
      {/* The shift editor arrives with the schedule board; until then the step has nothing to open. */}
      <GetStartedPanel onCreateShift={() => {}} />
    </div>
  )
}
