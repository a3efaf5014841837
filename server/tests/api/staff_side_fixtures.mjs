// Set-up of the staff-side API tests: staff members with a staff-side login,
// signed in, with short-hands for their organisation's staff-side paths, and
// shifts held by them.
import { uniqueEmail } from './harness.mjs';
import { HOUR, iso } from './schedule_fixtures.mjs';
import { PASSWORD, addStaff, client, ok } from './staff_fixtures.mjs';

// A staff member of `org` with a provisioned login, signed in on the staff
// side. get/post/del take the rest of a path below /api/staff-app/orgs/{org}.
export async function staffMember(server, org, fullName) {
  const staff = await addStaff(org, { full_name: fullName });
  const email = uniqueEmail('staffside');
  ok(await org.post(`/api/staff/${staff.id}/provision-login`, { email, password: PASSWORD, role: 'staff' }), 201);
  const login = ok(await server.api('POST', '/api/staff-app/login', { body: { email, password: PASSWORD } }));
  const app = client(server, login.token);
  const base = `/api/staff-app/orgs/${org.orgId}`;
  return {
    id: staff.id,
    full_name: staff.full_name,
    email,
    userId: login.user.id,
    token: login.token,
    app,
    base,
    get: (rest) => app.get(base + rest),
    post: (rest, body) => app.post(base + rest, body),
    del: (rest) => app.del(base + rest),
  };
}

// A published shift from `startMs` lasting `hours`, held by `people`.
export async function heldShift(org, startMs, hours, people, body = {}) {
  const shift = ok(
    await org.post('/api/shifts', { start_at: iso(startMs), end_at: iso(startMs + hours * HOUR), publish: false, ...body }),
    201,
  );
  for (const p of people) ok(await org.post(`/api/shifts/${shift.id}/assignments`, { staff_id: p.id }));
  ok(await org.post(`/api/shifts/${shift.id}/publish`, { scope: 'this_only' }));
  return shift;
}

// The range query of the caller's shifts around `ms`.
export const around = (ms, days = 3) => `?from=${iso(ms - days * 24 * HOUR)}&to=${iso(ms + days * 24 * HOUR)}`;

// A day `days` after `ms` as "yyyy-MM-dd" in UTC (the test organisations' zone).
export const dayAfter = (ms, days) => new Date(ms + days * 24 * HOUR).toISOString().slice(0, 10);
