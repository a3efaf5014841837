import type { LateArrival, MissedShift, WhosInEntry } from './api'

// Records as the service sends them, with every field present; tests
// override only what they are about.

export function presence(overrides: Partial<WhosInEntry> = {}): WhosInEntry {
  return {
    staff_id: 'st1',
    full_name: 'Ann Lee',
    employment_type: null,
    is_clocked_in: false,
    on_break: false,
    clocked_in_at: null,
    device_id: null,
    location_name: null,
    client_name: null,
    shift_id: null,
    ...overrides,
  }
}

export function missedShift(overrides: Partial<MissedShift> = {}): MissedShift {
  return {
    id: 'ns1',
    shift_id: 'sh1',
    staff_id: 'st1',
    staff_name: 'Ann Lee',
    start_at: '2026-03-02T14:00:00.000Z',
    end_at: '2026-03-02T22:00:00.000Z',
    timezone: 'America/New_York',
    client_name: null,
    location_name: null,
    service_type_name: null,
    flagged_at: '2026-03-02T22:15:00.000Z',
    source: 'scan',
    staff_responded_at: null,
    staff_reason_code: null,
    staff_reason: null,
    resolution: 'pending',
    resolution_note: null,
    resolved_by_name: null,
    ...overrides,
  }
}

export function lateArrival(overrides: Partial<LateArrival> = {}): LateArrival {
  return {
    shift_id: 'sh9',
    staff_id: 'st9',
    staff_name: 'Bo Diaz',
    minutes_late: 12,
    location_name: null,
    client_name: null,
    ...overrides,
  }
}
