// One valid request for every office endpoint of the route access table
// (server/src/http/route_access.tsv), for the access sweeps: each builder
// gets an organisation's fixture and returns { path, body } for a request that
// succeeds for a caller who may make it. Builders of calls that use up their
// target (delete, deactivate, publish a draft) first make a fresh one through
// the fixture's owner, so a sweep may call them again and again.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { uniqueEmail } from './harness.mjs';
import { DAY, HOUR, iso } from './schedule_fixtures.mjs';
import { ok } from './staff_fixtures.mjs';
import { plantClaim, plantSwap, plantTimeOff, utcDate } from './request_rows.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const STRONG_PASSWORD = 'Sweep-pass-2026!';

// The rows of the route access table: { method, path, requirement }.
export function routeAccessTable() {
  const text = readFileSync(path.resolve(here, '../../src/http/route_access.tsv'), 'utf8');
  return text
    .split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'))
    .map((line) => {
      const [method, pattern, requirement] = line.split('\t').map((c) => c.trim());
      return { method, path: pattern, requirement };
    });
}

export const routeName = (r) => `${r.method} ${r.path}`;

let counter = 0;
const unique = (label) => `${label} ${process.pid}-${++counter}`;

// An organisation's records, made by its owner client `c` (staff_fixtures
// client()). `now` is the server's clock; `inviteeEmail` the proven address
// of an account outside the organisation, for invitations; `server` the test
// server, for requests staff make (planted in its database).
export async function buildFixture(c, { orgId, now, inviteeEmail, server }) {
  const f = { c, orgId, now, inviteeEmail, server };
  Object.assign(f, fixtureHelpers(f));
  f.skill = ok(await c.post('/api/skills', { name: unique('Skill') }), 201);
  f.serviceType = ok(await c.post('/api/service-types', { name: unique('Service') }), 201);
  f.location = ok(await c.post('/api/locations', { name: unique('Site'), timezone: 'UTC' }), 201);
  f.client = ok(await c.post('/api/clients', { full_name: unique('Client') }), 201);
  f.staff = ok(await c.post('/api/staff', { full_name: unique('Staff'), skill_ids: [f.skill.id] }), 201);
  f.payRate = ok(
    await c.post(`/api/staff/${f.staff.id}/pay-rates`, { skill_id: f.skill.id, rate: 20, effective_date: '2026-01-01' }),
    201,
  );
  f.shift = await f.newShift(2);
  ok(await c.post(`/api/shifts/${f.shift.id}/assignments`, { staff_id: f.staff.id }));
  const series = ok(
    await c.post('/api/series', { rrule: 'FREQ=DAILY;COUNT=2', start_time: '09:00', end_time: '17:00', publish: false }),
    202,
  );
  f.jobId = series.job_id;
  return f;
}

// Helpers bound to a fixture, for the builders.
function fixtureHelpers(f) {
  const c = f.c;
  return {
    async newShift(daysAhead, body = {}) {
      const start = f.now + daysAhead * DAY;
      return ok(await c.post('/api/shifts', { start_at: iso(start), end_at: iso(start + 8 * HOUR), publish: true, ...body }), 201);
    },
    async newStaff() {
      return ok(await c.post('/api/staff', { full_name: unique('Staff') }), 201);
    },
    // A fresh staff member clocked in by the owner; returns the clock-in event.
    async clockedIn() {
      const staff = ok(await c.post('/api/staff', { full_name: unique('Staff') }), 201);
      return ok(await c.post('/api/clock-admin/in', { org_id: f.orgId, staff_id: staff.id }), 201);
    },
    async newUser() {
      const email = uniqueEmail('member');
      ok(await c.post('/api/users', { org_id: f.orgId, full_name: 'Sweep Member', email, password: STRONG_PASSWORD, role: 'office_user', location_id: null }), 201);
      return (await c.get('/api/users')).json.find((u) => u.email === email);
    },
  };
}

const range = (f) => `from=${encodeURIComponent(iso(f.now - DAY))}&to=${encodeURIComponent(iso(f.now + 7 * DAY))}`;

// "METHOD path" → async (fixture) → { path, body, endsSession }. Every office
// route of the table has one (the sweeps check that). endsSession marks a
// request that revokes the token it is made with.
export const REQUESTS = {
  // Ends the caller's own session: the sweeps call it with a token of its own.
  'POST /api/auth/sign-out': async () => ({ path: '/api/auth/sign-out', endsSession: true }),
  'GET /api/permissions/me': async () => ({ path: '/api/permissions/me' }),
  'GET /api/permissions/roles': async () => ({ path: '/api/permissions/roles' }),
  'PUT /api/permissions/roles': async () => ({
    path: '/api/permissions/roles',
    body: { role: 'office_user', permission: 'reports.view', granted: true },
  }),
  'GET /api/users': async () => ({ path: '/api/users' }),
  'POST /api/users': async (f) => ({
    path: '/api/users',
    body: { org_id: f.orgId, full_name: 'New Member', email: uniqueEmail('new'), password: STRONG_PASSWORD, role: 'office_user', location_id: null },
  }),
  'POST /api/users/{id}/deactivate': async (f) => ({ path: `/api/users/${(await f.newUser()).id}/deactivate` }),

  'GET /api/settings/timezone': async () => ({ path: '/api/settings/timezone' }),
  'PUT /api/settings/timezone': async () => ({ path: '/api/settings/timezone', body: { timezone: 'UTC' } }),
  'GET /api/settings/features': async () => ({ path: '/api/settings/features' }),
  'PUT /api/settings/features': async () => ({ path: '/api/settings/features', body: { clients_enabled: true } }),
  'GET /api/settings/work-settings': async () => ({ path: '/api/settings/work-settings' }),
  'PUT /api/settings/work-settings': async () => ({
    path: '/api/settings/work-settings',
    body: { weekly_hours_limit: 40, overtime_multiplier: 1.5, breaks_enabled: false },
  }),
  'GET /api/settings/notifications': async () => ({ path: '/api/settings/notifications' }),
  'PUT /api/settings/notifications': async () => ({
    path: '/api/settings/notifications',
    body: { settings: [{ alert_type: 'overdue', enabled: true, offset_minutes: 10 }] },
  }),
  'GET /api/settings/mobile': async () => ({ path: '/api/settings/mobile' }),
  'PUT /api/settings/mobile': async () => ({
    path: '/api/settings/mobile',
    body: {
      mobile_clock_enabled: true,
      mobile_availability_enabled: true,
      mobile_time_off_enabled: true,
      geofence_enabled: false,
      geofence_radius_meters: 150,
    },
  }),
  'GET /api/settings/shift-policy': async () => ({ path: '/api/settings/shift-policy' }),
  'PUT /api/settings/shift-policy': async () => ({
    path: '/api/settings/shift-policy',
    body: {
      cancel_cutoff_minutes: 0,
      edit_cutoff_minutes: 0,
      reassign_cutoff_minutes: 0,
      open_shift_auto_approve: false,
      no_show_auto_flag: true,
      no_show_grace_after_end_minutes: 15,
      late_threshold_minutes: 10,
    },
  }),
  'GET /api/onboarding/status': async () => ({ path: '/api/onboarding/status' }),

  'GET /api/staff': async () => ({ path: '/api/staff' }),
  'POST /api/staff': async () => ({ path: '/api/staff', body: { full_name: unique('Staff') } }),
  'GET /api/staff/{id}': async (f) => ({ path: `/api/staff/${f.staff.id}` }),
  'PUT /api/staff/{id}': async (f) => ({ path: `/api/staff/${f.staff.id}`, body: { full_name: f.staff.full_name } }),
  'POST /api/staff/{id}/deactivate': async (f) => ({ path: `/api/staff/${(await f.newStaff()).id}/deactivate` }),
  'GET /api/staff/{id}/availability': async (f) => ({ path: `/api/staff/${f.staff.id}/availability` }),
  'PUT /api/staff/{id}/availability': async (f) => ({
    path: `/api/staff/${f.staff.id}/availability`,
    body: [{ day_of_week: 0, start_time: '08:00', end_time: '18:00' }],
  }),
  'GET /api/staff/{id}/pay-rates': async (f) => ({ path: `/api/staff/${f.staff.id}/pay-rates` }),
  'POST /api/staff/{id}/pay-rates': async (f) => ({
    path: `/api/staff/${f.staff.id}/pay-rates`,
    body: { skill_id: f.skill.id, rate: 21, effective_date: '2026-02-01' },
  }),
  'POST /api/staff/{id}/provision-login': async (f) => ({
    path: `/api/staff/${(await f.newStaff()).id}/provision-login`,
    body: { email: uniqueEmail('login'), password: STRONG_PASSWORD },
  }),
  'POST /api/staff/{id}/invite': async (f) => ({
    path: `/api/staff/${(await f.newStaff()).id}/invite`,
    body: { email: f.inviteeEmail },
  }),
  'POST /api/staff/{id}/reset-password': async (f) => {
    const staff = await f.newStaff();
    ok(await f.c.post(`/api/staff/${staff.id}/provision-login`, { email: uniqueEmail('login'), password: STRONG_PASSWORD }), 201);
    return { path: `/api/staff/${staff.id}/reset-password`, body: { new_password: 'Another-pass-2026!' } };
  },
  'GET /api/org-invites': async () => ({ path: '/api/org-invites' }),
  'DELETE /api/org-invites/{id}': async (f) => {
    const staff = await f.newStaff();
    ok(await f.c.post(`/api/staff/${staff.id}/invite`, { email: f.inviteeEmail }));
    const invite = (await f.c.get('/api/org-invites')).json.find((i) => i.staff_id === staff.id);
    return { path: `/api/org-invites/${invite.id}` };
  },

  'GET /api/skills': async () => ({ path: '/api/skills' }),
  'POST /api/skills': async () => ({ path: '/api/skills', body: { name: unique('Skill') } }),
  'DELETE /api/skills/{id}': async (f) => ({
    path: `/api/skills/${ok(await f.c.post('/api/skills', { name: unique('Skill') }), 201).id}`,
  }),
  'GET /api/service-types': async () => ({ path: '/api/service-types' }),
  'POST /api/service-types': async () => ({ path: '/api/service-types', body: { name: unique('Service') } }),
  'PUT /api/service-types/{id}': async (f) => ({
    path: `/api/service-types/${f.serviceType.id}`,
    body: { name: f.serviceType.name },
  }),
  'GET /api/pay-rates': async () => ({ path: '/api/pay-rates' }),
  'POST /api/pay-rates/bulk': async (f) => ({
    path: '/api/pay-rates/bulk',
    body: { skill_id: f.skill.id, delta: 1, effective_date: '2026-03-01' },
  }),
  'DELETE /api/pay-rates/{id}': async (f) => {
    const day = String(1 + (++counter % 28)).padStart(2, '0');
    const rate = (await f.c.post(`/api/staff/${f.staff.id}/pay-rates`, { skill_id: f.skill.id, rate: 30, effective_date: `2025-05-${day}` })).json;
    return { path: `/api/pay-rates/${rate.id}` };
  },
  'GET /api/billing-rates': async () => ({ path: '/api/billing-rates' }),
  'POST /api/billing-rates': async (f) => ({
    path: '/api/billing-rates',
    body: { service_type_id: f.serviceType.id, client_id: null, rate: 50, effective_date: '2026-01-01' },
  }),
  'DELETE /api/billing-rates/{id}': async (f) => {
    const day = String(1 + (++counter % 28)).padStart(2, '0');
    const rate = (
      await f.c.post('/api/billing-rates', { service_type_id: f.serviceType.id, client_id: f.client.id, rate: 60, effective_date: `2025-06-${day}` })
    ).json;
    return { path: `/api/billing-rates/${rate.id}` };
  },

  'GET /api/clients': async () => ({ path: '/api/clients' }),
  'POST /api/clients': async () => ({ path: '/api/clients', body: { full_name: unique('Client') } }),
  'GET /api/clients/{id}': async (f) => ({ path: `/api/clients/${f.client.id}` }),
  'PUT /api/clients/{id}': async (f) => ({ path: `/api/clients/${f.client.id}`, body: { full_name: f.client.full_name } }),
  'GET /api/locations': async () => ({ path: '/api/locations' }),
  'POST /api/locations': async () => ({ path: '/api/locations', body: { name: unique('Site') } }),
  'PUT /api/locations/{id}': async (f) => ({ path: `/api/locations/${f.location.id}`, body: { name: f.location.name } }),
  'GET /api/geocode/search': async () => ({ path: '/api/geocode/search?q=London' }),

  'GET /api/shifts': async (f) => ({ path: `/api/shifts?${range(f)}` }),
  'POST /api/shifts': async (f) => ({
    path: '/api/shifts',
    body: { start_at: iso(f.now + 3 * DAY), end_at: iso(f.now + 3 * DAY + 4 * HOUR), publish: false },
  }),
  'GET /api/shifts/for-staff/{staffId}': async (f) => ({ path: `/api/shifts/for-staff/${f.staff.id}?${range(f)}` }),
  'GET /api/shifts/for-client/{clientId}': async (f) => ({ path: `/api/shifts/for-client/${f.client.id}?${range(f)}` }),
  'GET /api/shifts/assignments': async (f) => ({ path: `/api/shifts/assignments?${range(f)}` }),
  'GET /api/shifts/segments': async (f) => ({ path: `/api/shifts/segments?${range(f)}` }),
  'GET /api/shifts/details': async (f) => ({ path: `/api/shifts/details?${range(f)}` }),
  'POST /api/shifts/approve': async (f) => ({
    path: '/api/shifts/approve',
    body: { shift_ids: [f.shift.id], approval_type: 'payroll', approved: true },
  }),
  'POST /api/shifts/export': async (f) => ({ path: '/api/shifts/export', body: { shift_ids: [f.shift.id] } }),
  'POST /api/shifts/copy-week': async () => ({
    path: '/api/shifts/copy-week',
    body: { source_week_start: '2030-01-07', target_week_start: '2030-01-14' },
  }),
  'GET /api/shifts/{id}': async (f) => ({ path: `/api/shifts/${f.shift.id}` }),
  'PUT /api/shifts/{id}': async (f) => ({
    path: `/api/shifts/${f.shift.id}`,
    body: { start_at: f.shift.start_at, end_at: f.shift.end_at, notes: unique('Note') },
  }),
  'DELETE /api/shifts/{id}': async (f) => ({ path: `/api/shifts/${(await f.newShift(4)).id}`, body: { reason: 'Sweep' } }),
  'POST /api/shifts/{id}/publish': async (f) => ({ path: `/api/shifts/${(await f.newShift(4, { publish: false })).id}/publish`, body: {} }),
  'POST /api/shifts/{id}/open-for-pickup': async (f) => ({
    path: `/api/shifts/${(await f.newShift(5)).id}/open-for-pickup`,
    body: { open: true },
  }),
  'GET /api/shifts/{id}/assignments': async (f) => ({ path: `/api/shifts/${f.shift.id}/assignments` }),
  'POST /api/shifts/{id}/assignments': async (f) => ({
    path: `/api/shifts/${(await f.newShift(6)).id}/assignments`,
    body: { staff_id: f.staff.id },
  }),
  'DELETE /api/shifts/{id}/assignments/{staffId}': async (f) => {
    const shift = await f.newShift(6);
    ok(await f.c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: f.staff.id }));
    return { path: `/api/shifts/${shift.id}/assignments/${f.staff.id}` };
  },
  'GET /api/shifts/{id}/segments': async (f) => ({ path: `/api/shifts/${f.shift.id}/segments` }),
  'GET /api/shifts/{id}/recommendations': async (f) => ({ path: `/api/shifts/${f.shift.id}/recommendations` }),
  'GET /api/shifts/{id}/clock-events': async (f) => ({ path: `/api/shifts/${f.shift.id}/clock-events` }),
  'POST /api/shifts/{id}/no-show': async (f) => {
    const shift = await f.newShift(-1);
    ok(await f.c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: f.staff.id }));
    return { path: `/api/shifts/${shift.id}/no-show`, body: { staff_id: f.staff.id } };
  },
  'POST /api/series': async () => ({
    path: '/api/series',
    body: { rrule: 'FREQ=DAILY;COUNT=1', start_time: '09:00', end_time: '10:00', publish: false },
  }),
  'GET /api/jobs/{id}': async (f) => ({ path: `/api/jobs/${f.jobId}` }),

  'GET /api/whos-in': async () => ({ path: '/api/whos-in' }),
  // Each clock call gets a fresh person, so a repeated call is never out of order.
  'POST /api/clock-admin/in': async (f) => ({
    path: '/api/clock-admin/in',
    body: { org_id: f.orgId, staff_id: (await f.newStaff()).id },
  }),
  'POST /api/clock-admin/out': async (f) => ({
    path: '/api/clock-admin/out',
    body: { org_id: f.orgId, staff_id: (await f.clockedIn()).staff_id },
  }),
  'POST /api/clock-events/{id}/adjust': async (f) => {
    const event = await f.clockedIn();
    return { path: `/api/clock-events/${event.id}/adjust`, body: { new_time: iso(Date.parse(event.occurred_at) - 60_000) } };
  },
  'DELETE /api/clock-events/{id}': async (f) => ({ path: `/api/clock-events/${(await f.clockedIn()).id}` }),

  // Reviews and removals take a fresh flag each time.
  'GET /api/no-shows': async () => ({ path: '/api/no-shows?resolution=pending' }),
  'GET /api/no-shows/summary': async () => ({ path: '/api/no-shows/summary' }),
  'GET /api/attendance/late': async () => ({ path: '/api/attendance/late' }),
  'POST /api/no-shows/{id}/resolve': async (f) => ({
    path: `/api/no-shows/${await markedNoShow(f)}/resolve`,
    body: { resolution: 'excused', note: 'Agreed cover' },
  }),
  'DELETE /api/no-shows/{id}': async (f) => ({ path: `/api/no-shows/${await markedNoShow(f)}` }),

  // Decisions take a fresh staff-made request each time.
  'GET /api/swap-requests': async () => ({ path: '/api/swap-requests' }),
  'POST /api/swap-requests/{id}/approve': async (f) => ({ path: `/api/swap-requests/${await plantedSwap(f)}/approve` }),
  'POST /api/swap-requests/{id}/reject': async (f) => ({ path: `/api/swap-requests/${await plantedSwap(f)}/reject` }),
  'GET /api/claims': async () => ({ path: '/api/claims?status=pending' }),
  'POST /api/claims/{id}/approve': async (f) => ({ path: `/api/claims/${await plantedClaim(f)}/approve` }),
  'POST /api/claims/{id}/decline': async (f) => ({ path: `/api/claims/${await plantedClaim(f)}/decline` }),
  'GET /api/time-off': async () => ({ path: '/api/time-off' }),
  'POST /api/time-off/{id}/approve': async (f) => ({ path: `/api/time-off/${await plantedTimeOff(f)}/approve`, body: { manager_note: null } }),
  'POST /api/time-off/{id}/decline': async (f) => ({ path: `/api/time-off/${await plantedTimeOff(f)}/decline`, body: { manager_note: null } }),

  // Reporting reads a week around the fixture's shifts.
  'GET /api/reports/staff-hours': async (f) => ({ path: `/api/reports/staff-hours${weekAround(f)}` }),
  'GET /api/reports/client-visits': async (f) => ({ path: `/api/reports/client-visits${weekAround(f)}` }),
  'GET /api/reports/unfilled-shifts': async (f) => ({ path: `/api/reports/unfilled-shifts${weekAround(f)}` }),
  'GET /api/reports/shift-roster': async (f) => ({ path: `/api/reports/shift-roster${weekAround(f)}` }),
  'GET /api/reports/shift-variance': async (f) => ({ path: `/api/reports/shift-variance${weekAround(f)}` }),
  'GET /api/financial/summary': async (f) => ({ path: `/api/financial/summary${weekAround(f)}` }),
  'GET /api/financial/timeseries': async (f) => ({ path: `/api/financial/timeseries${weekAround(f)}&bucket=day` }),
  'GET /api/dashboard': async () => ({ path: '/api/dashboard' }),
  'PUT /api/dashboard': async () => ({ path: '/api/dashboard', body: [{ i: 'w1', type: 'sch_total', x: 0, y: 0, w: 3, h: 3 }] }),
  'GET /api/audit-log': async (f) => ({ path: `/api/audit-log${weekAround(f)}&table_name=shifts` }),
};

// ?from&to: a week on either side of the fixture's "now".
function weekAround(f) {
  return `?from=${encodeURIComponent(iso(f.now - 7 * DAY))}&to=${encodeURIComponent(iso(f.now + 7 * DAY))}`;
}

// The flag of a fresh person marked as a no-show on a fresh started shift.
async function markedNoShow(f) {
  const shift = await f.newShift(-1);
  const staff = await f.newStaff();
  ok(await f.c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: staff.id }));
  ok(await f.c.post(`/api/shifts/${shift.id}/no-show`, { staff_id: staff.id }));
  const flags = ok(await f.c.get('/api/no-shows?resolution=pending'));
  return flags.find((m) => m.shift_id === shift.id).id;
}

// A pending claim by a fresh person on a fresh open shift.
async function plantedClaim(f) {
  const shift = await f.newShift(6, { open_for_pickup: true });
  return plantClaim(f.server, f.orgId, { shiftId: shift.id, staffId: (await f.newStaff()).id });
}

// A swap of a fresh shift held by a fresh person, accepted by another.
async function plantedSwap(f) {
  const shift = await f.newShift(6);
  const requester = await f.newStaff();
  ok(await f.c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: requester.id }));
  const target = await f.newStaff();
  return plantSwap(f.server, f.orgId, { shiftId: shift.id, requesterId: requester.id, targetId: target.id, status: 'accepted_by_staff' });
}

async function plantedTimeOff(f) {
  const day = utcDate(f.now + 10 * DAY);
  return plantTimeOff(f.server, f.orgId, { staffId: (await f.newStaff()).id, start: day });
}
