import { serviceRequest } from '../frame/serviceRequest'

// Clients: the customers shifts are worked for. There is no delete; a client
// is deactivated through the editor.

export interface Client {
  id: string
  /** Never empty. */
  full_name: string
  email: string | null
  phone: string | null
  /** Free-text postal address, not geocoded. */
  address: string | null
  notes: string | null
  /** Inactive clients are dimmed and left out of rate pickers. */
  active: boolean
  /** Members this client does not know about stay on the record and go back unchanged on update. */
  [member: string]: unknown
}

/** Empty optional fields are left out. */
export interface ClientCreate {
  org_id: string
  full_name: string
  email?: string
  phone?: string
  address?: string
  notes?: string
}

export const listClients = () => serviceRequest<Client[]>('GET', '/api/clients')
export const getClient = (id: string) => serviceRequest<Client>('GET', `/api/clients/${id}`)
export const createClient = (body: ClientCreate) => serviceRequest<Client>('POST', '/api/clients', body)
/** The whole record; empty optional fields are sent as null, which clears them. */
export const updateClient = (client: Client) => serviceRequest<Client>('PUT', `/api/clients/${client.id}`, client)
