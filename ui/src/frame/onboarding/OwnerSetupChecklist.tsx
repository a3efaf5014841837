import { MapPin, ShieldCheck, SlidersHorizontal, UserPlus, X } from 'lucide-react'
import { useNavigate } from 'react-router'
import { useSession } from '../session/sessionStore'
import { OWNER_PERMS_REVIEWED, OWNER_SETUP_DISMISSED } from './onboardingFlags'
import { OnboardingStepButton } from './OnboardingStepButton'
import { ProgressBar } from './ProgressBar'
import { useFlag } from './useFlag'
import { useOnboardingStatus } from './useOnboardingStatus'

/** The owner's three organisation set-up steps, at the top of the dashboard. */
export function OwnerSetupChecklist() {
  const navigate = useNavigate()
  const role = useSession((s) => s.role)
  const orgId = useSession((s) => s.orgId)
  const [dismissed, dismiss] = useFlag(OWNER_SETUP_DISMISSED, orgId)
  const [permsReviewed, markPermsReviewed] = useFlag(OWNER_PERMS_REVIEWED, orgId)
  const eligible = role === 'owner' && !dismissed
  const status = useOnboardingStatus(eligible)

  if (!eligible || status === null) return null

  const steps = [
    {
      key: 'locations',
      label: 'Add your locations',
      description: 'Where your team works',
      Icon: MapPin,
      path: '/settings?tab=general',
      done: status.has_location,
    },
    {
      key: 'team',
      label: 'Invite your team',
      description: 'Manager, scheduler & office logins',
      Icon: UserPlus,
      path: '/settings?tab=team',
      done: status.has_team_member,
    },
    {
      key: 'permissions',
      label: 'Review permissions',
      description: 'What each role is allowed to do',
      Icon: ShieldCheck,
      path: '/settings?tab=permissions',
      done: status.has_permission_override || permsReviewed,
    },
  ]
  const done = steps.filter((step) => step.done).length
  if (done === steps.length) return null

  return (
    <section className="onboarding-panel" aria-label="Set up your organization">
      <header className="onboarding-header">
        <SlidersHorizontal size={20} aria-hidden />
        <div className="onboarding-heading">
          <h2>Set up your organization</h2>
          <p>{done} of 3 steps done — locations, team, permissions and the setup your org needs.</p>
          <ProgressBar fraction={done / 3} />
        </div>
        <button
          type="button"
          className="icon-button"
          title="Dismiss — you can finish this from Settings any time"
          aria-label="Dismiss — you can finish this from Settings any time"
          onClick={dismiss}
        >
          <X size={16} aria-hidden />
        </button>
      </header>
      <div className="onboarding-steps columns-3">
        {steps.map((step) => (
          <OnboardingStepButton
            key={step.key}
            label={step.label}
            description={step.description}
            Icon={step.Icon}
            done={step.done}
            onOpen={() => {
              if (step.key === 'permissions') markPermsReviewed()
              navigate(step.path)
            }}
          />
        ))}
      </div>
    </section>
  )
}
