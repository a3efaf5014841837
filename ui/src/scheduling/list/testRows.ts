import type { ShiftDetailRow } from '../types'

/** A published, unassigned 9–5 shift of 2 March 2026 (New York), with overrides. For tests. */
export function detailRow(over: Partial<ShiftDetailRow> & { shift_id: string }): ShiftDetailRow {
  return {
    start_at: '2026-03-02T14:00:00.000Z',
    end_at: '2026-03-02T22:00:00.000Z',
    actual_start_at: null,
    actual_end_at: null,
    status: 'published',
    series_id: null,
    location_id: null,
    location_name: null,
    client_name: null,
    service_type_name: null,
    staff_names: null,
    notes: null,
    payroll_approved: false,
    billing_approved: false,
    open_for_pickup: false,
    ...over,
  }
}
