import { useState } from 'react'
import { useSession } from '../frame/session/sessionStore'
import { AlertBox } from '../shared/AlertBox'
import { BusyButton } from '../shared/BusyButton'
import { Modal } from '../shared/Modal'
import { createClient, updateClient, type Client } from './api'
import { clientCreateBody, clientUpdateBody, formFromClient, validateClientForm, type ClientForm } from './clientForm'
import './clients.css'
import { FIELD_LIMITS } from '../shared/fieldLimits'

interface ClientEditorDialogProps {
  /** null: a new client. */
  client: Client | null
  onClose(): void
  /** After a successful save; the page reloads its list. */
  onSaved(): void
}

/** "Add Client" / "Edit Client". Any failed save reads "Failed to save", whatever the service said. */
export function ClientEditorDialog({ client, onClose, onSaved }: ClientEditorDialogProps) {
  const isNew = client === null
  const [form, setForm] = useState<ClientForm>(() => formFromClient(client))
  const [active, setActive] = useState(client?.active ?? true)
  const [saving, setSaving] = useState(false)
  const [error, setError] = useState<string | null>(null)

  const save = async () => {
    const invalid = validateClientForm(form)
    if (invalid !== null) {
      setError(invalid)
      return
    }
    setError(null)
    setSaving(true)
    try {
      if (isNew) await createClient(clientCreateBody(useSession.getState().orgId ?? '', form))
      else await updateClient(clientUpdateBody(client, form, active))
      onSaved()
    } catch (e) {
      console.error('Client could not be saved', e)
      setError('Failed to save')
      setSaving(false)
    }
  }

  const set = (field: keyof ClientForm) => (e: { target: { value: string } }) =>
    setForm((f) => ({ ...f, [field]: e.target.value }))

  return (
    <Modal
      title={isNew ? 'Add Client' : 'Edit Client'}
      onClose={onClose}
      footer={
        <>
          <button type="button" className="button" onClick={onClose}>
            Cancel
          </button>
          <BusyButton
            type="button"
            className="button primary"
            busy={saving}
            label={isNew ? 'Add client' : 'Save changes'}
            busyLabel="Saving…"
            onClick={save}
          />
        </>
      }
    >
      <div className="client-editor">
        <div className="field">
          <label htmlFor="client-full-name">Full name *</label>
          <input id="client-full-name" className="input" maxLength={FIELD_LIMITS.name} placeholder="John Smith" value={form.fullName} onChange={set('fullName')} />
        </div>
        <div className="client-editor-pair">
          <div className="field">
            <label htmlFor="client-email">Email</label>
            <input
              id="client-email"
              className="input"
              maxLength={FIELD_LIMITS.email}
              type="email"
              placeholder="john@example.com"
              value={form.email}
              onChange={set('email')}
            />
          </div>
          <div className="field">
            <label htmlFor="client-phone">Phone</label>
            <input id="client-phone" className="input" maxLength={FIELD_LIMITS.phone} placeholder="+1 555 000 0000" value={form.phone} onChange={set('phone')} />
          </div>
        </div>
        <div className="field">
          <label htmlFor="client-address">Address</label>
          <input
            id="client-address"
            className="input"
            maxLength={FIELD_LIMITS.address}
            placeholder="123 Main St, City, State"
            value={form.address}
            onChange={set('address')}
          />
        </div>
        <div className="field">
          <label htmlFor="client-notes">Notes</label>
          <textarea
            id="client-notes"
            className="input"
            maxLength={FIELD_LIMITS.notes}
            rows={3}
            placeholder="Any relevant notes…"
            value={form.notes}
            onChange={set('notes')}
          />
        </div>
        {!isNew && (
          <label className="client-checkbox">
            <input type="checkbox" checked={active} onChange={(e) => setActive(e.target.checked)} />
            Active
          </label>
        )}
        {error !== null && <AlertBox tone="error">{error}</AlertBox>}
      </div>
    </Modal>
  )
}
