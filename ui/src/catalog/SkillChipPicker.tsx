import type { Skill } from './api'
import { toggleSkillChoice } from './serviceTypePayload'

interface SkillChipPickerProps {
  catalogue: Skill[]
  /** Chosen skill ids. */
  chosen: string[]
  onChange: (chosen: string[]) => void
}

/** One toggle chip per catalogue skill; chosen chips carry a tick. */
export function SkillChipPicker({ catalogue, chosen, onChange }: SkillChipPickerProps) {
  if (catalogue.length === 0) {
    return (
      <p className="text-muted small">No skills in catalog yet — add them in the Skills catalog section below.</p>
    )
  }
  return (
    <div className="catalog-chips">
      {catalogue.map((skill) => {
        const on = chosen.includes(skill.id)
        return (
          <button
            key={skill.id}
            type="button"
            className={on ? 'catalog-chip toggle on' : 'catalog-chip toggle'}
            aria-pressed={on}
            onClick={() => onChange(toggleSkillChoice(chosen, skill.id, catalogue))}
          >
            {on && '✓ '}
            {skill.name}
          </button>
        )
      })}
    </div>
  )
}
