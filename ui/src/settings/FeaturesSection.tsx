import { useEffect, useState } from 'react'
import { useFeatureFlags } from '../frame/featureFlags'
import { serviceMessage } from '../shared/serviceMessage'

/** Organisation feature switches; switching client tracking off hides client pages and fields, deleting nothing. */
export function FeaturesSection() {
  const clientsEnabled = useFeatureFlags((s) => s.clientsEnabled)
  const fetchFlags = useFeatureFlags((s) => s.fetch)
  const setClientsEnabled = useFeatureFlags((s) => s.setClientsEnabled)
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  useEffect(() => {
    void fetchFlags()
  }, [fetchFlags])

  const toggle = async (value: boolean) => {
    setSaving(true)
    setError(null)
    try {
      await setClientsEnabled(value)
    } catch (failure) {
      setError(serviceMessage(failure, 'Failed to save'))
    } finally {
      setSaving(false)
    }
  }

  return (
    <section className="settings-section" aria-labelledby="features-heading">
      <div>
        <h3 id="features-heading">Features</h3>
        <p className="text-muted small">Tailor Tandor to how your business works.</p>
      </div>
      <label className="settings-checkbox">
        <input
          type="checkbox"
          checked={clientsEnabled}
          disabled={saving}
          onChange={(e) => void toggle(e.target.checked)}
        />
        <span>
          <span className="settings-checkbox-label">Client tracking</span>
          <span className="text-muted small settings-checkbox-help">
            For businesses that schedule shifts against a specific client (home care, field service). Restaurants and
            other walk-in businesses can turn this off to hide the Clients page, the client field on shifts, and client
            reports. No data is deleted — switching back on restores everything.
          </span>
        </span>
      </label>
      {error !== null && (
        <p className="text-danger small" role="alert">
          {error}
        </p>
      )}
    </section>
  )
}
