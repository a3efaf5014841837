import type { Client, ClientCreate } from './api'

// The client editor's fields, their check and the bodies they become.

export interface ClientForm {
  fullName: string
  email: string
  phone: string
  address: string
  notes: string
}

export function formFromClient(client: Client | null): ClientForm {
  return {
    fullName: client?.full_name ?? '',
    email: client?.email ?? '',
    phone: client?.phone ?? '',
    address: client?.address ?? '',
    notes: client?.notes ?? '',
  }
}

export function validateClientForm(form: ClientForm): string | null {
  return form.fullName.trim() === '' ? 'Name is required' : null
}

/** Create leaves empty optional fields out of the body. */
export function clientCreateBody(orgId: string, form: ClientForm): ClientCreate {
  const body: ClientCreate = { org_id: orgId, full_name: form.fullName.trim() }
  if (form.email !== '') body.email = form.email
  if (form.phone !== '') body.phone = form.phone
  if (form.address !== '') body.address = form.address
  if (form.notes !== '') body.notes = form.notes
  return body
}

/**
 * Update sends the loaded record back with the edited fields replaced; an
 * empty optional field goes as null so the service clears it. Members the
 * editor does not show pass through unchanged.
 */
export function clientUpdateBody(loaded: Client, form: ClientForm, active: boolean): Client {
  const orNull = (v: string) => (v === '' ? null : v)
  return {
    ...loaded,
    full_name: form.fullName.trim(),
    email: orNull(form.email),
    phone: orNull(form.phone),
    address: orNull(form.address),
    notes: orNull(form.notes),
    active,
  }
}
