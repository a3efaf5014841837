import { Plus, X } from 'lucide-react'
import { useState } from 'react'
import { createSkill, deleteSkill, type Skill } from './api'
import './catalog.css'
import { FIELD_LIMITS } from '../shared/fieldLimits'

interface SkillsCatalogSectionProps {
  /** Sorted by name. */
  skills: Skill[]
  /** Inserts a created skill into the tab's catalogue (in name order). */
  onSkillAdded: (skill: Skill) => void
  /** Reloads the General tab's data; a deleted skill also leaves staff profiles and pay rates. */
  onReload: () => Promise<void>
}

// Deleting asks nothing; failures report nothing and leave the list as it was.
export function SkillsCatalogSection({ skills, onSkillAdded, onReload }: SkillsCatalogSectionProps) {
  const [name, setName] = useState('')

  const add = async () => {
    const trimmed = name.trim()
    if (trimmed === '') return
    try {
      onSkillAdded(await createSkill(trimmed))
      setName('')
    } catch (error) {
      console.error('Skill could not be added', error)
    }
  }

  const remove = async (skill: Skill) => {
    try {
      await deleteSkill(skill.id)
      await onReload()
    } catch (error) {
      console.error('Skill could not be deleted', error)
    }
  }

  return (
    <section className="settings-section" aria-labelledby="skills-catalog-heading">
      <div>
        <h3 id="skills-catalog-heading">Skills catalog</h3>
        <p className="text-muted small">
          Central list of skills shared across staff profiles and service types. Deleting a skill removes it from all
          staff and pay rates.
        </p>
      </div>
      {skills.length === 0 ? (
        <p className="text-muted">No skills yet</p>
      ) : (
        <div className="catalog-chips">
          {skills.map((skill) => (
            <span key={skill.id} className="catalog-chip removable">
              {skill.name}
              <button
                type="button"
                className="catalog-chip-remove"
                aria-label={`Delete ${skill.name}`}
                title="Delete skill"
                onClick={() => void remove(skill)}
              >
                <X size={12} aria-hidden />
              </button>
            </span>
          ))}
        </div>
      )}
      <div className="catalog-add-line">
        <input
          className="input"
          maxLength={FIELD_LIMITS.skillName}
          aria-label="New skill"
          placeholder="Add skill…"
          value={name}
          onChange={(e) => setName(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void add()
          }}
        />
        <button type="button" className="button" disabled={name.trim() === ''} onClick={() => void add()}>
          <Plus size={16} aria-hidden />
          Add
        </button>
      </div>
    </section>
  )
}
