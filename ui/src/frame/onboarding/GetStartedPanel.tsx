import { CalendarPlus, HeartHandshake, MapPin, Rocket, Tags, Users, X } from 'lucide-react'
import { useNavigate } from 'react-router'
import { useFeatureFlags } from '../featureFlags'
import { useSession } from '../session/sessionStore'
import { GET_STARTED_DISMISSED } from './onboardingFlags'
import { OnboardingStepButton } from './OnboardingStepButton'
import { ProgressBar } from './ProgressBar'
import { useFlag } from './useFlag'
import { useOnboardingStatus } from './useOnboardingStatus'

interface GetStartedPanelProps {
  /** Bumped by the schedule page after every change of shifts, to re-read the status. */
  refreshKey?: number
  onCreateShift(): void
}

/** The owner's first-roster steps, under the schedule page's toolbar. */
export function GetStartedPanel({ refreshKey = 0, onCreateShift }: GetStartedPanelProps) {
  const navigate = useNavigate()
  const role = useSession((s) => s.role)
  const orgId = useSession((s) => s.orgId)
  const clientsEnabled = useFeatureFlags((s) => s.clientsEnabled)
  const [dismissed, dismiss] = useFlag(GET_STARTED_DISMISSED, orgId)
  const eligible = role === 'owner' && !dismissed
  const status = useOnboardingStatus(eligible, refreshKey)

  if (!eligible || status === null) return null

  const allSteps = [
    {
      key: 'has_location',
      label: 'Add a location',
      description: 'Where your team works',
      Icon: MapPin,
      done: status.has_location,
      open: () => navigate('/settings'),
    },
    {
      key: 'has_service_type',
      label: 'Create a service type',
      description: 'The kinds of work you schedule',
      Icon: Tags,
      done: status.has_service_type,
      open: () => navigate('/settings'),
    },
    {
      key: 'has_staff',
      label: 'Add your staff',
      description: "The people you'll roster onto shifts",
      Icon: Users,
      done: status.has_staff,
      open: () => navigate('/staff'),
    },
    {
      key: 'has_client',
      label: 'Add a client',
      description: 'Who the work is for',
      Icon: HeartHandshake,
      done: status.has_client,
      open: () => navigate('/clients'),
    },
    {
      key: 'has_shift',
      label: 'Schedule your first shift',
      description: 'Put it all together on the board',
      Icon: CalendarPlus,
      done: status.has_shift,
      open: onCreateShift,
    },
  ]
  const steps = clientsEnabled ? allSteps : allSteps.filter((step) => step.key !== 'has_client')
  const done = steps.filter((step) => step.done).length
  if (done === steps.length) return null

  return (
    <section className="onboarding-panel" aria-label="Get started with Tandor Scheduling">
      <header className="onboarding-header">
        <Rocket size={20} aria-hidden />
        <div className="onboarding-heading">
          <h2>Get started with Tandor Scheduling</h2>
          <p>
            {done} of {steps.length} steps done — finish these to build your first roster.
          </p>
          <ProgressBar fraction={done / steps.length} />
        </div>
        <button
          type="button"
          className="icon-button"
          title="Dismiss — you can complete these from Settings any time"
          aria-label="Dismiss — you can complete these from Settings any time"
          onClick={dismiss}
        >
          <X size={16} aria-hidden />
        </button>
      </header>
      <div className={steps.length === 5 ? 'onboarding-steps columns-5' : 'onboarding-steps columns-4'}>
        {steps.map((step) => (
          <OnboardingStepButton
            key={step.key}
            label={step.label}
            description={step.description}
            Icon={step.Icon}
            done={step.done}
            onOpen={step.open}
          />
        ))}
      </div>
    </section>
  )
}
