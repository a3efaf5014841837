import { useEffect, useMemo, useState } from 'react'
import { createSkill, listSkills, skillIdsForNames, sortSkills, type Skill } from '../catalog/api'
import { useSession } from '../frame/session/sessionStore'
import { AlertBox } from '../shared/AlertBox'
import { BusyButton } from '../shared/BusyButton'
import { Modal } from '../shared/Modal'
import { createStaff, EMPLOYMENT_TYPES, updateStaff, type Staff } from './api'
import { PayRatesBlock } from './PayRatesBlock'
import { serviceMessage } from '../shared/serviceMessage'
import {
  filterSkillNames,
  formFromStaff,
  SKILL_FILTER_THRESHOLD,
  staffCreateBody,
  staffUpdateBody,
  validateStaffForm,
  type StaffForm,
} from './staffForm'
import './staff.css'
import { FIELD_LIMITS } from '../shared/fieldLimits'

interface StaffEditorDialogProps {
  /** null: a new record. */
  staff: Staff | null
  onClose(): void
  /** After a successful save; the page reloads its list. */
  onSaved(): void
}

/** "Add Staff" / "Edit Staff". */
export function StaffEditorDialog({ staff, onClose, onSaved }: StaffEditorDialogProps) {
  const isNew = staff === null
  const [form, setForm] = useState<StaffForm>(() => formFromStaff(staff))
  const [active, setActive] = useState(staff?.active ?? true)
  const [catalogue, setCatalogue] = useState<Skill[]>([])
  // False until the catalogue has loaded, and for good if it fails: without it
  // the record's skills have no ids here (see staffUpdateBody).
  const [catalogueLoaded, setCatalogueLoaded] = useState(false)
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set())
  const [skillFilter, setSkillFilter] = useState('')
  const [newSkill, setNewSkill] = useState('')
  const [addingSkill, setAddingSkill] = useState(false)
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  useEffect(() => {
    let live = true
    listSkills()
      .then((skills) => {
        if (!live) return
        setCatalogue(sortSkills(skills))
        // Names with no catalogue entry are dropped, so saving removes them from the record.
        setSelected(new Set(skillIdsForNames(staff?.skills ?? [], skills)))
        setCatalogueLoaded(true)
      })
      .catch((e: unknown) => console.error('Skill catalogue could not be loaded', e))
    return () => {
      live = false
    }
  }, [staff])

  const visibleSkills = useMemo(
    () => (catalogue.length > SKILL_FILTER_THRESHOLD ? filterSkillNames(catalogue, skillFilter) : catalogue),
    [catalogue, skillFilter],
  )

  const toggleSkill = (id: string) =>
    setSelected((prev) => {
      const next = new Set(prev)
      if (!next.delete(id)) next.add(id)
      return next
    })

  const addSkill = async () => {
    const name = newSkill.trim()
    if (name === '' || addingSkill) return
    setAddingSkill(true)
    try {
      const skill = await createSkill(name)
      setNewSkill('')
      if (!catalogueLoaded) {
        // The first read failed; the service answers again now, so read the
        // whole catalogue once more and the record's skills get their ids back.
        const reread = await listSkills().catch(() => null)
        if (reread !== null) {
          setCatalogue(sortSkills(reread))
          setSelected(new Set([...skillIdsForNames(staff?.skills ?? [], reread), skill.id]))
          setCatalogueLoaded(true)
          return
        }
      }
      setCatalogue((prev) => sortSkills([...prev.filter((s) => s.id !== skill.id), skill]))
      setSelected((prev) => new Set(prev).add(skill.id))
    } catch (e) {
      console.error('Skill could not be added', e)
    } finally {
      setAddingSkill(false)
    }
  }

  const save = async () => {
    const invalid = validateStaffForm(form)
    if (invalid !== null) {
      setError(invalid)
      return
    }
    setError(null)
    setSaving(true)
    // Catalogue order, so the body does not depend on the order of clicks.
    const skillIds = catalogue.filter((s) => selected.has(s.id)).map((s) => s.id)
    try {
      if (isNew) {
        await createStaff(staffCreateBody(useSession.getState().orgId ?? '', form, skillIds))
      } else {
        // Without the catalogue, skill_ids is left out so the service keeps the record's skills.
        await updateStaff(staffUpdateBody(staff.id, form, catalogueLoaded ? skillIds : null, active))
      }
      onSaved()
    } catch (e) {
      setError(serviceMessage(e, 'Failed to save'))
      setSaving(false)
    }
  }

  const set = (field: keyof StaffForm) => (e: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [field]: e.target.value }))

  return (
    <Modal
      title={isNew ? 'Add Staff' : 'Edit Staff'}
      onClose={onClose}
      width="wide"
      footer={
        <>
          <button type="button" className="button" onClick={onClose}>
            Cancel
          </button>
          <BusyButton
            type="button"
            className="button primary"
            busy={saving}
            label={isNew ? 'Add staff' : 'Save changes'}
            busyLabel="Saving…"
            onClick={save}
          />
        </>
      }
    >
      <div className="staff-editor">
        <div className="field">
          <label htmlFor="staff-full-name">Full name *</label>
          <input id="staff-full-name" className="input" maxLength={FIELD_LIMITS.name} placeholder="Jane Smith" value={form.fullName} onChange={set('fullName')} />
        </div>
        <div className="staff-editor-pair">
          <div className="field">
            <label htmlFor="staff-email">Email</label>
            <input
              id="staff-email"
              className="input"
              maxLength={FIELD_LIMITS.email}
              type="email"
              placeholder="jane@example.com"
              value={form.email}
              onChange={set('email')}
            />
          </div>
          <div className="field">
            <label htmlFor="staff-phone">Phone</label>
            <input id="staff-phone" className="input" maxLength={FIELD_LIMITS.phone} placeholder="+1 555 000 0000" value={form.phone} onChange={set('phone')} />
          </div>
        </div>
        <div className="field">
          <label htmlFor="staff-employment-type">Employment type</label>
          <select
            id="staff-employment-type"
            className="input"
            value={form.employmentType}
            onChange={set('employmentType')}
          >
            <option value="">Select type…</option>
            {EMPLOYMENT_TYPES.map((t) => (
              <option key={t} value={t}>
                {t}
              </option>
            ))}
            {/* A type outside the list stays selectable so that an unchanged save keeps it. */}
            {form.employmentType !== '' && !(EMPLOYMENT_TYPES as readonly string[]).includes(form.employmentType) && (
              <option value={form.employmentType}>{form.employmentType}</option>
            )}
          </select>
        </div>

        <div className="field">
          <div className="field-label-row">
            <span className="staff-section-label">Skills / certifications</span>
            {selected.size > 0 && <span className="text-muted small">{selected.size} selected</span>}
          </div>
          {catalogue.length > SKILL_FILTER_THRESHOLD && (
            <input
              className="input"
              aria-label="Filter skills"
              placeholder="Filter skills…"
              value={skillFilter}
              onChange={(e) => setSkillFilter(e.target.value)}
            />
          )}
          {catalogue.length === 0 ? (
            <p className="text-muted small staff-no-skills">No skills in catalog yet — add one below</p>
          ) : (
            <div className="staff-skill-chips">
              {visibleSkills.map((s) => {
                const on = selected.has(s.id)
                return (
                  <button
                    key={s.id}
                    type="button"
                    className={on ? 'staff-skill-chip on' : 'staff-skill-chip'}
                    aria-pressed={on}
                    onClick={() => toggleSkill(s.id)}
                  >
                    {on && <span aria-hidden>✓ </span>}
                    {s.name}
                  </button>
                )
              })}
            </div>
          )}
          <div className="staff-add-skill">
            <input
              className="input"
              aria-label="New skill"
              placeholder="Add new skill to catalog…"
              value={newSkill}
              onChange={(e) => setNewSkill(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter') {
                  e.preventDefault()
                  void addSkill()
                }
              }}
            />
            <button
              type="button"
              className="button"
              disabled={addingSkill || newSkill.trim() === ''}
              onClick={() => void addSkill()}
            >
              Add
            </button>
          </div>
        </div>

        {!isNew && <PayRatesBlock staffId={staff.id} catalogue={catalogue} />}

        {!isNew && (
          <label className="staff-checkbox">
            <input type="checkbox" checked={active} onChange={(e) => setActive(e.target.checked)} />
            Active
          </label>
        )}

        {error !== null && <AlertBox tone="error">{error}</AlertBox>}
      </div>
    </Modal>
  )
}
