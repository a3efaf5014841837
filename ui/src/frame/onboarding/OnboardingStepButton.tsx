import { Check, ChevronRight, type LucideIcon } from 'lucide-react'

interface OnboardingStepButtonProps {
  label: string
  description: string
  Icon: LucideIcon
  done: boolean
  onOpen(): void
}

/** A done step shows a tick and a struck-through label and cannot be pressed. */
export function OnboardingStepButton({ label, description, Icon, done, onOpen }: OnboardingStepButtonProps) {
  return (
    <button type="button" className={done ? 'onboarding-step done' : 'onboarding-step'} disabled={done} onClick={onOpen}>
      <span className="onboarding-step-icon">{done ? <Check size={16} aria-hidden /> : <Icon size={16} aria-hidden />}</span>
      <span className="onboarding-step-text">
        <span className="onboarding-step-label">
          {label}
          {!done && <ChevronRight size={12} aria-hidden />}
        </span>
        {!done && <span className="onboarding-step-description">{description}</span>}
      </span>
    </button>
  )
}
