import type { FilterView } from '../shared/listFilter'
import { searchText } from '../shared/listFilter'
import type { Client } from './api'

/** Search covers name, email, phone and address. */
export function clientFilterViews(clients: readonly Client[]): FilterView[] {
  return clients.map((c) => ({
    haystack: searchText([c.full_name, c.email, c.phone, c.address]),
    active: c.active,
  }))
}
