import { Trash2 } from 'lucide-react'
import { useCallback, useEffect, useState } from 'react'
import { BusyButton } from '../shared/BusyButton'
import {
  createBillingRate,
  deleteBillingRate,
  listBillingRates,
  listRateClients,
  listServiceTypes,
  type BillingRate,
  type RateClient,
  type ServiceType,
} from './api'
import { afterBillingRateSaved, checkBillingRate, type BillingRateInput } from './billingRateForm'
import { formatUsdPerHour } from './money'
import { todayOnDevice } from '../shared/today'
import './catalog.css'

const NO_CLIENT = ''

/** Settings → Billing rates. Service types, clients and rates are read together when the tab opens. */
export function BillingRatesTab() {
  const [serviceTypes, setServiceTypes] = useState<ServiceType[]>([])
  const [clients, setClients] = useState<RateClient[]>([])
  const [rates, setRates] = useState<BillingRate[]>([])
  const [form, setForm] = useState<BillingRateInput>(() => ({
    serviceTypeId: '',
    clientId: null,
    rate: '',
    effectiveDate: todayOnDevice(),
  }))
  const [busy, setBusy] = useState(false)
  const [error, setError] = useState<string | null>(null)

  const reload = useCallback(async () => {
    const [types, clientList, rateList] = await Promise.allSettled([
      listServiceTypes(),
      listRateClients(),
      listBillingRates(),
    ])
    if (types.status === 'fulfilled') setServiceTypes(types.value.filter((t) => t.active))
    else console.error('Service types could not be loaded', types.reason)
    if (clientList.status === 'fulfilled') setClients(clientList.value.filter((c) => c.active))
    else console.error('Clients could not be loaded', clientList.reason)
    if (rateList.status === 'fulfilled') setRates(rateList.value)
    else console.error('Billing rates could not be loaded', rateList.reason)
  }, [])

  useEffect(() => {
    void reload()
  }, [reload])

  const save = async () => {
    const check = checkBillingRate(form)
    if (!check.ok) {
      setError(check.error)
      return
    }
    setBusy(true)
    setError(null)
    try {
      await createBillingRate(check.body)
      setForm(afterBillingRateSaved)
      await reload()
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure))
    } finally {
      setBusy(false)
    }
  }

  const remove = async (rate: BillingRate) => {
    try {
      await deleteBillingRate(rate.id)
      setRates((current) => current.filter((r) => r.id !== rate.id))
    } catch (failure) {
      console.error('Billing rate could not be deleted', failure)
    }
  }

  return (
    <div className="settings-tab-body">
      <section className="settings-section" aria-labelledby="billing-rates-heading">
        <div>
          <h3 id="billing-rates-heading">Billing rates</h3>
          <p className="text-muted small">
            Hourly rates charged per service type, used to compute revenue and margin on the dashboard. Set a client to
            override the service's default rate for that client.
          </p>
        </div>
        <div className="catalog-form-row">
          <div className="field">
            <label htmlFor="billing-service-type">Service type</label>
            <select
              id="billing-service-type"
              className="input"
              value={form.serviceTypeId}
              onChange={(e) => setForm({ ...form, serviceTypeId: e.target.value })}
            >
              <option value="">Select…</option>
              {serviceTypes.map((type) => (
                <option key={type.id} value={type.id}>
                  {type.name}
                </option>
              ))}
            </select>
          </div>
          <div className="field">
            <label htmlFor="billing-client">Client (optional)</label>
            <select
              id="billing-client"
              className="input"
              value={form.clientId ?? NO_CLIENT}
              onChange={(e) => setForm({ ...form, clientId: e.target.value === NO_CLIENT ? null : e.target.value })}
            >
              <option value={NO_CLIENT}>Default (all clients)</option>
              {clients.map((client) => (
                <option key={client.id} value={client.id}>
                  {client.full_name}
                </option>
              ))}
            </select>
          </div>
          <div className="field">
            <label htmlFor="billing-rate">Rate ($/hr)</label>
            <input
              id="billing-rate"
              className="input"
              type="number"
              min="0"
              step="0.01"
              value={form.rate}
              onChange={(e) => setForm({ ...form, rate: e.target.value })}
            />
          </div>
          <div className="field">
            <label htmlFor="billing-date">Effective date</label>
            <input
              id="billing-date"
              className="input"
              type="date"
              value={form.effectiveDate}
              onChange={(e) => setForm({ ...form, effectiveDate: e.target.value })}
            />
          </div>
        </div>
        <div className="catalog-action-line">
          <BusyButton
            type="button"
            className="button primary"
            busy={busy}
            label="Save rate"
            busyLabel="Saving…"
            onClick={() => void save()}
          />
          {error !== null && (
            <span className="text-danger" role="alert">
              {error}
            </span>
          )}
        </div>
      </section>

      <section className="settings-section" aria-labelledby="current-rates-heading">
        <h3 id="current-rates-heading">Current rates</h3>
        {rates.length === 0 ? (
          <p className="text-muted">No billing rates set yet</p>
        ) : (
          <table className="catalog-table">
            <thead>
              <tr>
                <th>Service</th>
                <th>Client</th>
                <th>Rate</th>
                <th>Effective</th>
                <th aria-label="Actions" />
              </tr>
            </thead>
            <tbody>
              {rates.map((rate) => (
                <tr key={rate.id}>
                  <td>{rate.service_type_name}</td>
                  <td>{rate.client_name ?? <em className="text-muted">Default</em>}</td>
                  <td>{formatUsdPerHour(rate.rate)}</td>
                  <td>{rate.effective_date}</td>
                  <td className="catalog-table-action">
                    <button
                      type="button"
                      className="icon-button"
                      title="Delete rate"
                      aria-label="Delete rate"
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
