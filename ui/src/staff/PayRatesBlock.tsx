import { Trash2 } from 'lucide-react'
import { useCallback, useEffect, useMemo, useState } from 'react'
import { deletePayRate, type Skill } from '../catalog/api'
import { BusyButton } from '../shared/BusyButton'
import { todayOnDevice } from '../shared/today'
import { createStaffPayRate, listStaffPayRates, type StaffPayRate } from './api'
import { checkPayRate, formatRate, groupPayRates, type PayRateDraft } from './payRates'

const emptyDraft = (): PayRateDraft => ({ skillId: '', amount: '', effectiveDate: todayOnDevice() })

/**
 * Per-skill pay-rate history of one staff member. Entries are only added or
 * deleted, each at once and independently of the editor's own save.
 */
export function PayRatesBlock({ staffId, catalogue }: { staffId: string; catalogue: readonly Skill[] }) {
  const [rates, setRates] = useState<StaffPayRate[]>([])
  const [draft, setDraft] = useState<PayRateDraft>(emptyDraft)
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  const reload = useCallback(() => {
    listStaffPayRates(staffId)
      .then(setRates)
      .catch((e: unknown) => console.error('Pay rates could not be loaded', e))
  }, [staffId])
  useEffect(reload, [reload])

  const groups = useMemo(() => groupPayRates(rates), [rates])

  const remove = (id: string) => {
    deletePayRate(id)
      .then(reload)
      .catch((e: unknown) => console.error('Pay rate could not be deleted', e))
  }

  const save = async () => {
    const check = checkPayRate(draft)
    if (!check.ok) {
      setError(check.message)
      return
    }
    setError(null)
    setSaving(true)
    try {
      await createStaffPayRate(staffId, { skill_id: draft.skillId, rate: check.rate, effective_date: draft.effectiveDate })
      setDraft(emptyDraft())
      reload()
    } catch (e) {
      console.error('Pay rate could not be saved', e)
      setError('Failed to save rate')
    } finally {
      setSaving(false)
    }
  }

  return (
    <section className="staff-pay-rates" aria-label="Pay rates">
      <div className="field-label-row">
        <span className="staff-section-label">Pay rates</span>
        <span className="text-muted small">Per skill · effective date</span>
      </div>
      {groups.map((group) => (
        <div key={group.skillName} className="staff-rate-group">
          <div className="staff-rate-skill">{group.skillName}</div>
          {group.rates.map((rate) => (
            <div key={rate.id} className="staff-rate-entry">
              <span className="staff-rate-amount">{formatRate(rate.rate)}</span>
              <span className="text-muted small">from {rate.effective_date}</span>
              <button
                type="button"
                className="icon-button"
                title="Delete rate"
                aria-label={`Delete rate ${formatRate(rate.rate)} from ${rate.effective_date}`}
                onClick={() => remove(rate.id)}
              >
                <Trash2 size={14} aria-hidden />
              </button>
            </div>
          ))}
        </div>
      ))}
      <div className="staff-rate-panel">
        <div className="staff-rate-panel-title small">Add / update rate</div>
        <div className="staff-rate-inputs">
          <select
            className="input"
            aria-label="Skill"
            value={draft.skillId}
            onChange={(e) => setDraft({ ...draft, skillId: e.target.value })}
          >
            <option value="">Skill…</option>
            {catalogue.map((s) => (
              <option key={s.id} value={s.id}>
                {s.name}
              </option>
            ))}
          </select>
          <div className="staff-rate-dollar">
            <span aria-hidden>$</span>
            <input
              className="input"
              type="number"
              aria-label="Rate"
              min={0}
              step={0.01}
              placeholder="0.00"
              value={draft.amount}
              onChange={(e) => setDraft({ ...draft, amount: e.target.value })}
            />
          </div>
          <input
            className="input"
            type="date"
            aria-label="Effective date"
            value={draft.effectiveDate}
            onChange={(e) => setDraft({ ...draft, effectiveDate: e.target.value })}
          />
          <BusyButton type="button" className="button" busy={saving} label="Save rate" busyLabel="Saving…" onClick={save} />
        </div>
        {error !== null && <div className="text-danger small">{error}</div>}
      </div>
    </section>
  )
}
