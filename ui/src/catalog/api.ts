import { serviceRequest } from '../frame/serviceRequest'

// Service types, the skill catalogue and the two rate tables. Rates are US
// dollars per hour as decimal numbers; dates are calendar dates "yyyy-MM-dd".

export interface Skill {
  id: string
  name: string
}

export interface ServiceType {
  id: string
  name: string
  /** "#" plus six hex digits; null is drawn as NULL_SERVICE_COLOR. */
  color: string | null
  active: boolean
  /** Skill names. */
  required_skills: string[]
}

export interface PayRate {
  id: string
  staff_name: string
  skill_name: string
  rate: number
  effective_date: string
}

export interface BillingRate {
  id: string
  service_type_name: string
  /** null: the service type's default rate for every client. */
  client_name: string | null
  rate: number
  effective_date: string
}

export const NULL_SERVICE_COLOR = '#B0AEB5'
export const SERVICE_COLORS = ['#7367F0', '#00BAD1', '#28C76F', '#FF9F43', '#FF4C51', '#0D9394', '#EB3D63', '#808390']

export function sortSkills(skills: Skill[]): Skill[] {
  return [...skills].sort((a, b) => a.name.localeCompare(b.name))
}

/** Names to ids by exact name; names with no catalogue entry are dropped. */
export function skillIdsForNames(names: string[], catalogue: Skill[]): string[] {
  const byName = new Map(catalogue.map((s) => [s.name, s.id]))
  return names.flatMap((n) => {
    const id = byName.get(n)
    return id === undefined ? [] : [id]
  })
}

export const listSkills = () => serviceRequest<Skill[]>('GET', '/api/skills')
export const createSkill = (name: string) => serviceRequest<Skill>('POST', '/api/skills', { name })
export const deleteSkill = (id: string) => serviceRequest('DELETE', `/api/skills/${encodeURIComponent(id)}`)

export const listServiceTypes = () => serviceRequest<ServiceType[]>('GET', '/api/service-types')

export interface ServiceTypeCreate {
  org_id: string
  name: string
  color: string | null
  required_skill_ids: string[]
}
export const createServiceType = (body: ServiceTypeCreate) =>
  serviceRequest<ServiceType>('POST', '/api/service-types', body)

export interface ServiceTypeUpdate {
  id: string
  name: string
  color?: string | null
  active: boolean
  required_skill_ids: string[]
}
export const updateServiceType = (body: ServiceTypeUpdate) =>
  serviceRequest<ServiceType>('PUT', `/api/service-types/${encodeURIComponent(body.id)}`, body)

export const listPayRates = () => serviceRequest<PayRate[]>('GET', '/api/pay-rates')
export const deletePayRate = (id: string) => serviceRequest('DELETE', `/api/pay-rates/${encodeURIComponent(id)}`)

export interface BulkAdjustment {
  skill_id: string
  /** Dollars per hour; never 0. */
  delta: number
  effective_date: string
}
export const applyBulkAdjustment = (body: BulkAdjustment) =>
  serviceRequest<{ updated: number }>('POST', '/api/pay-rates/bulk', body)

export const listBillingRates = () => serviceRequest<BillingRate[]>('GET', '/api/billing-rates')

export interface BillingRateCreate {
  service_type_id: string
  client_id: string | null
  rate: number
  effective_date: string
}
export const createBillingRate = (body: BillingRateCreate) => serviceRequest('POST', '/api/billing-rates', body)
export const deleteBillingRate = (id: string) =>
  serviceRequest('DELETE', `/api/billing-rates/${encodeURIComponent(id)}`)

/** The fields of a client that the billing-rate picker reads. */
export interface RateClient {
  id: string
  full_name: string
  active: boolean
}
export const listRateClients = () => serviceRequest<RateClient[]>('GET', '/api/clients')
