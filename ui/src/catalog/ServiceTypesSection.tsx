import { Check, Pencil, Plus, X } from 'lucide-react'
import { useState } from 'react'
import { useSession } from '../frame/session/sessionStore'
import {
  createServiceType,
  NULL_SERVICE_COLOR,
  SERVICE_COLORS,
  skillIdsForNames,
  updateServiceType,
  type ServiceType,
  type Skill,
} from './api'
import { createBody, editBody, toggleActiveBody } from './serviceTypePayload'
import { SkillChipPicker } from './SkillChipPicker'
import { SwatchPicker } from './SwatchPicker'
import './catalog.css'
import { FIELD_LIMITS } from '../shared/fieldLimits'

interface ServiceTypesSectionProps {
  serviceTypes: ServiceType[]
  /** The skill catalogue, sorted by name. */
  skills: Skill[]
  /** Reloads the General tab's data after a successful write. */
  onReload: () => Promise<void>
}

const FIRST_COLOR = SERVICE_COLORS[0] ?? NULL_SERVICE_COLOR

interface EditState {
  id: string
  name: string
  color: string
  skillIds: string[]
}

// Failed writes report nothing here: the list stays as it was and the row
// keeps what the user typed.
export function ServiceTypesSection({ serviceTypes, skills, onReload }: ServiceTypesSectionProps) {
  const orgId = useSession((s) => s.orgId)
  const [editing, setEditing] = useState<EditState | null>(null)
  const [adding, setAdding] = useState(false)
  const [newName, setNewName] = useState('')
  const [newColor, setNewColor] = useState(FIRST_COLOR)
  const [newSkillIds, setNewSkillIds] = useState<string[]>([])

  const toggle = async (type: ServiceType) => {
    try {
      await updateServiceType(toggleActiveBody(type, skills))
      await onReload()
    } catch (error) {
      console.error('Service type could not be toggled', error)
    }
  }

  const startEdit = (type: ServiceType) =>
    setEditing({
      id: type.id,
      name: type.name,
      color: type.color ?? FIRST_COLOR,
      skillIds: skillIdsForNames(type.required_skills, skills),
    })

  const saveEdit = async (type: ServiceType, edit: EditState) => {
    try {
      await updateServiceType(editBody(type, edit.name, edit.color, edit.skillIds))
      setEditing(null)
      await onReload()
    } catch (error) {
      console.error('Service type could not be saved', error)
    }
  }

  const openAdd = () => {
    setNewName('')
    setNewColor(FIRST_COLOR)
    setNewSkillIds([])
    setAdding(true)
  }

  const closeAdd = () => {
    setAdding(false)
    setNewSkillIds([])
  }

  const saveNew = async () => {
    const body = createBody(orgId ?? '', newName, newColor, newSkillIds)
    if (body === null) return
    try {
      await createServiceType(body)
      setNewName('')
      setNewSkillIds([])
      setAdding(false)
      await onReload()
    } catch (error) {
      console.error('Service type could not be created', error)
    }
  }

  return (
    <section className="settings-section" aria-labelledby="service-types-heading">
      <div className="settings-section-header">
        <div>
          <h3 id="service-types-heading">Service Types</h3>
          <p className="text-muted small">
            Categories used when creating shifts. Required skills are matched against staff profiles.
          </p>
        </div>
        <button type="button" className="button" onClick={openAdd}>
          <Plus size={16} aria-hidden />
          Add type
        </button>
      </div>

      {serviceTypes.length === 0 && !adding && <p className="text-muted">No service types yet</p>}

      <ul className="catalog-list">
        {serviceTypes.map((type) =>
          editing?.id === type.id ? (
            <li key={type.id} className="catalog-row editing">
              <SwatchPicker value={editing.color} onChange={(color) => setEditing({ ...editing, color })} />
              <div className="catalog-row-line">
                <input
                  className="input"
                  maxLength={FIELD_LIMITS.name}
                  aria-label="Service type name"
                  value={editing.name}
                  onChange={(e) => setEditing({ ...editing, name: e.target.value })}
                />
                <button type="button" className="icon-button" aria-label="Save" onClick={() => void saveEdit(type, editing)}>
                  <Check size={16} aria-hidden />
                </button>
                <button type="button" className="icon-button" aria-label="Cancel" onClick={() => setEditing(null)}>
                  <X size={16} aria-hidden />
                </button>
              </div>
              <div className="catalog-label">Required skills</div>
              <SkillChipPicker
                catalogue={skills}
                chosen={editing.skillIds}
                onChange={(skillIds) => setEditing({ ...editing, skillIds })}
              />
            </li>
          ) : (
            <li key={type.id} className={type.active ? 'catalog-row' : 'catalog-row inactive'}>
              <div className="catalog-row-line">
                <span className="catalog-dot" style={{ background: type.color ?? NULL_SERVICE_COLOR }} aria-hidden />
                <div className="catalog-row-main">
                  <span className="catalog-name">{type.name}</span>
                  {type.required_skills.length > 0 && (
                    <div className="catalog-chips">
                      {type.required_skills.map((name) => (
                        <span key={name} className="catalog-chip">
                          {name}
                        </span>
                      ))}
                    </div>
                  )}
                </div>
                <button
                  type="button"
                  className={type.active ? 'catalog-pill active' : 'catalog-pill'}
                  onClick={() => void toggle(type)}
                >
                  {type.active ? 'Active' : 'Inactive'}
                </button>
                <button
                  type="button"
                  className="icon-button"
                  aria-label={`Edit ${type.name}`}
                  title="Edit"
                  onClick={() => startEdit(type)}
                >
                  <Pencil size={14} aria-hidden />
                </button>
              </div>
            </li>
          ),
        )}
        {adding && (
          <li className="catalog-row editing">
            <SwatchPicker value={newColor} onChange={setNewColor} />
            <div className="catalog-row-line">
              <input
                className="input"
                maxLength={FIELD_LIMITS.name}
                aria-label="New service type name"
                placeholder="Service type name…"
                autoFocus
                value={newName}
                onChange={(e) => setNewName(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') void saveNew()
                }}
              />
              <button type="button" className="icon-button" aria-label="Save" onClick={() => void saveNew()}>
                <Check size={16} aria-hidden />
              </button>
              <button type="button" className="icon-button" aria-label="Cancel" onClick={closeAdd}>
                <X size={16} aria-hidden />
              </button>
            </div>
            <div className="catalog-label">Required skills</div>
            <SkillChipPicker catalogue={skills} chosen={newSkillIds} onChange={setNewSkillIds} />
          </li>
        )}
      </ul>
    </section>
  )
}
