import { Trash2 } from 'lucide-react'
import { useCallback, useEffect, useState } from 'react'
import { BusyButton } from '../shared/BusyButton'
import { applyBulkAdjustment, deletePayRate, listPayRates, type PayRate, type Skill } from './api'
import { bulkResultLine, checkBulkAdjustment } from './bulkAdjustment'
import { formatDollars } from './money'
import { todayOnDevice } from '../shared/today'
import './catalog.css'

type Outcome = { tone: 'success' | 'error'; text: string } | null

/** Settings → Pay rates. The list is read each time the tab opens; `skills` is the organisation's catalogue. */
export function PayRatesTab({ skills }: { skills: Skill[] }) {
  const [rates, setRates] = useState<PayRate[]>([])
  const [skillId, setSkillId] = useState('')
  const [amount, setAmount] = useState('')
  const [effectiveDate, setEffectiveDate] = useState(todayOnDevice)
  const [busy, setBusy] = useState(false)
  const [outcome, setOutcome] = useState<Outcome>(null)

  const reload = useCallback(async () => {
    try {
      setRates(await listPayRates())
    } catch (error) {
      console.error('Pay rates could not be loaded', error)
    }
  }, [])

  useEffect(() => {
    void reload()
  }, [reload])

  const apply = async () => {
    const check = checkBulkAdjustment({ skillId, amount, effectiveDate })
    if (!check.ok) {
      setOutcome({ tone: 'error', text: check.error })
      return
    }
    setBusy(true)
    setOutcome(null)
    try {
      const reply = await applyBulkAdjustment(check.body)
      setOutcome({ tone: 'success', text: bulkResultLine(check.body.delta, reply.updated) })
      setSkillId('')
      setAmount('')
      setEffectiveDate(todayOnDevice())
      void reload()
    } catch (error) {
      console.error('Bulk adjustment failed', error)
      setOutcome({ tone: 'error', text: 'Failed to apply adjustment' })
    } finally {
      setBusy(false)
    }
  }

  const remove = async (rate: PayRate) => {
    try {
      await deletePayRate(rate.id)
      await reload()
    } catch (error) {
      console.error('Pay rate could not be deleted', error)
    }
  }

  return (
    <div className="settings-tab-body">
      <section className="settings-section" aria-labelledby="bulk-adjustment-heading">
        <div>
          <h3 id="bulk-adjustment-heading">Bulk rate adjustment</h3>
          <p className="text-muted small">
            Increase or decrease the current rate for a skill across all active staff who already have one. Enter a
            positive amount to increase or a negative amount to decrease. Staff with no existing rate for the skill are
            not affected.
          </p>
        </div>
        <div className="catalog-form-row">
          <div className="field">
            <label htmlFor="bulk-skill">Skill</label>
            <select id="bulk-skill" className="input" value={skillId} onChange={(e) => setSkillId(e.target.value)}>
              <option value="">Select skill…</option>
              {skills.map((skill) => (
                <option key={skill.id} value={skill.id}>
                  {skill.name}
                </option>
              ))}
            </select>
          </div>
          <div className="field">
            <label htmlFor="bulk-amount">Adjustment ($/hr)</label>
            <div className="catalog-prefixed">
              <span className="text-muted" aria-hidden>
                ±
              </span>
              <input
                id="bulk-amount"
                className="input"
                type="number"
                step="0.01"
                placeholder="+2.50 or −1.00"
                value={amount}
                onChange={(e) => setAmount(e.target.value)}
              />
            </div>
          </div>
          <div className="field">
            <label htmlFor="bulk-date">Effective from</label>
            <input
              id="bulk-date"
              className="input"
              type="date"
              value={effectiveDate}
              onChange={(e) => setEffectiveDate(e.target.value)}
            />
          </div>
        </div>
        <div className="catalog-action-line">
          <BusyButton
            type="button"
            className="button primary"
            busy={busy}
            label="Apply adjustment to all matching staff"
            busyLabel="Applying…"
            onClick={() => void apply()}
          />
          {outcome && (
            <span
              className={outcome.tone === 'success' ? 'catalog-success' : 'text-danger'}
              role={outcome.tone === 'success' ? 'status' : 'alert'}
            >
              {outcome.text}
            </span>
          )}
        </div>
      </section>

      <section className="settings-section" aria-labelledby="all-pay-rates-heading">
        <div>
          <h3 id="all-pay-rates-heading">All pay rates</h3>
          <p className="text-muted small">History of all rates across your team. Delete individual entries to remove them.</p>
        </div>
        {rates.length === 0 ? (
          <p className="text-muted">No pay rates set yet</p>
        ) : (
          <table className="catalog-table">
            <thead>
              <tr>
                <th>Staff</th>
                <th>Skill</th>
                <th>Rate</th>
                <th>Effective from</th>
                <th aria-label="Actions" />
              </tr>
            </thead>
            <tbody>
              {rates.map((rate) => (
                <tr key={rate.id}>
                  <td>{rate.staff_name}</td>
                  <td>
                    <span className="catalog-chip">{rate.skill_name}</span>
                  </td>
                  <td>{formatDollars(rate.rate)}/hr</td>
                  <td>{rate.effective_date}</td>
                  <td className="catalog-table-action">
                    <button
                      type="button"
                      className="icon-button"
                      aria-label={`Delete rate for ${rate.staff_name}`}
                      title="Delete rate"
                      onClick={() => void remove(rate)}
                    >
                      <Trash2 size={14} aria-hidden />
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  )
}
