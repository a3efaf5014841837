// Two sweeps over every office endpoint of the route access table:
// - permission keys: for each route, a role that lacks just the key (or rank)
//   the table names is refused with 403, and a role granted just that key is
//   allowed, so a route that checks another key, or none, fails here;
// - other organisations: every route that takes an id answers 404 when given
//   another organisation's id, and the database is unchanged afterwards; ids
//   of another organisation inside a body are refused as unknown (400).
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { PERMISSION_KEYS, uniqueEmail, useServer } from './harness.mjs';
import { client } from './staff_fixtures.mjs';
import { serverNow } from './schedule_fixtures.mjs';
import { dbSnapshot } from './db_access.mjs';
import { REQUESTS, STRONG_PASSWORD, buildFixture, routeAccessTable, routeName } from './endpoint_requests.mjs';

const server = useServer();
const officeRoutes = routeAccessTable().filter((r) => r.requirement === 'user' || /^(key|rank):/.test(r.requirement));
// Rows the service's own background work and the sweeps' sign-ins change.
const VOLATILE_TABLES = ['throttle_events', 'jobs', 'revoked_tokens'];

async function waitForJob(c, jobId) {
  for (let i = 0; i < 200; i++) {
    const job = (await c.get(`/api/jobs/${jobId}`)).json;
    if (job?.status === 'completed' || job?.status === 'failed') return job;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`job ${jobId} did not finish`);
}

// A request that ends its caller's session gets a token of its own, signed
// in for the same member, so the sweep's tokens stay valid.
async function call(token, method, request, email) {
  if (request.endsSession) {
    assert.ok(email, `${method} ${request.path} needs the member's address to sign in again`);
    const login = await server.login(email, STRONG_PASSWORD);
    assert.equal(login.status, 200, login.text);
    token = login.json.token;
  }
  return server.api(method, request.path, { token, body: request.body });
}

describe('access sweeps', () => {
  const orgs = {};
  before(async () => {
    const now = await serverNow(server);
    for (const name of ['A', 'B']) {
      const owner = await server.signUpAndVerify(`Sweep Org ${name}`, uniqueEmail(`owner${name}`), STRONG_PASSWORD);
      orgs[name] = { owner, c: client(server, owner.token) };
    }
    for (const [name, other] of [['A', 'B'], ['B', 'A']]) {
      const o = orgs[name];
      o.fixture = await buildFixture(o.c, { orgId: o.owner.org_id, now, inviteeEmail: orgs[other].owner.email, server });
      await waitForJob(o.c, o.fixture.jobId);
      o.emails = {};
      for (const role of ['manager', 'scheduler', 'office_user']) {
        const member = await server.addMember(o.owner, role, STRONG_PASSWORD);
        o[role] = member.token;
        o.emails[role] = member.email;
      }
    }
  });

  it('has a request for every office route of the table', () => {
    const missing = officeRoutes.map(routeName).filter((name) => !REQUESTS[name]);
    assert.deepEqual(missing, []);
  });

  describe('permission keys', () => {
    const a = () => orgs.A;
    // Sets one role's whole row of the matrix: `keys` granted, the rest revoked.
    async function setRow(role, keys) {
      for (const permission of PERMISSION_KEYS) {
        const res = await a().c.put('/api/permissions/roles', { role, permission, granted: keys.includes(permission) });
        assert.equal(res.status, 200, res.text);
      }
    }

    // Routes by their key requirement; "key:a|b" lets a role with either key in.
    const keyed = new Map();
    for (const r of officeRoutes.filter((r) => r.requirement.startsWith('key:'))) {
      const keys = r.requirement.slice(4);
      keyed.set(keys, [...(keyed.get(keys) ?? []), r]);
    }

    for (const [anyOf, routes] of keyed) {
      const keys = anyOf.split('|');
      it(`refuses a role without ${keys.join(' or ')} and allows a role with only ${keys.join(' or only ')}`, async () => {
        await setRow('scheduler', PERMISSION_KEYS.filter((k) => !keys.includes(k)));
        for (const only of keys) {
          await setRow('office_user', [only]);
          for (const r of routes) {
            const refused = await call(a().scheduler, r.method, await REQUESTS[routeName(r)](a().fixture));
            assert.equal(refused.status, 403, `${routeName(r)} without ${anyOf}: ${refused.text}`);
            const allowed = await call(a().office_user, r.method, await REQUESTS[routeName(r)](a().fixture));
            assert.ok(allowed.status >= 200 && allowed.status < 300, `${routeName(r)} with only ${only}: ${allowed.status} ${allowed.text}`);
          }
        }
      });
    }

    it('applies the ranks the table names, whatever keys the role holds', async () => {
      await setRow('scheduler', PERMISSION_KEYS);
      await setRow('manager', PERMISSION_KEYS.filter((k) => k !== 'settings.manage' && k !== 'agents.manage'));
      const below = { manager: 'scheduler', owner: 'manager' };
      for (const r of officeRoutes.filter((r) => r.requirement.startsWith('rank:'))) {
        const role = r.requirement.slice(5);
        const refused = await call(a()[below[role]], r.method, await REQUESTS[routeName(r)](a().fixture));
        assert.equal(refused.status, 403, `${routeName(r)} as ${below[role]}: ${refused.text}`);
        const token = role === 'owner' ? a().owner.token : a()[role];
        const allowed = await call(token, r.method, await REQUESTS[routeName(r)](a().fixture));
        assert.ok(allowed.status >= 200 && allowed.status < 300, `${routeName(r)} as ${role}: ${allowed.status} ${allowed.text}`);
      }
    });

    it('allows every signed-in route to a role that holds no key at all', async () => {
      await setRow('office_user', []);
      for (const r of officeRoutes.filter((r) => r.requirement === 'user')) {
        const res = await call(a().office_user, r.method, await REQUESTS[routeName(r)](a().fixture), a().emails.office_user);
        assert.ok(res.status >= 200 && res.status < 300, `${routeName(r)}: ${res.status} ${res.text}`);
      }
    });
  });

  describe('other organisations', () => {
    it("answers 404 for another organisation's id in the path and changes nothing", async () => {
      for (const r of officeRoutes.filter((r) => r.path.includes('{'))) {
        // B's owner makes the target; A's owner asks for it.
        const request = await REQUESTS[routeName(r)](orgs.B.fixture);
        const before = dbSnapshot(server, VOLATILE_TABLES);
        const res = await call(orgs.A.owner.token, r.method, request);
        assert.equal(res.status, 404, `${routeName(r)}: ${res.text}`);
        assert.deepEqual(dbSnapshot(server, VOLATILE_TABLES), before, `${routeName(r)} changed the database`);
      }
    });

    // A's own records naming B's inside the body.
    const bodyCases = [
      ['POST', '/api/shifts/approve', (a, b) => ({ shift_ids: [b.shift.id], approval_type: 'payroll', approved: true })],
      ['POST', '/api/shifts/export', (a, b) => ({ shift_ids: [b.shift.id] })],
      ['POST', '/api/shifts', (a, b) => ({ start_at: a.shift.start_at, end_at: a.shift.end_at, location_id: b.location.id })],
      ['POST', '/api/shifts', (a, b) => ({ start_at: a.shift.start_at, end_at: a.shift.end_at, client_id: b.client.id })],
      ['POST', '/api/shifts', (a, b) => ({ start_at: a.shift.start_at, end_at: a.shift.end_at, service_type_id: b.serviceType.id })],
      ['POST', '/api/series', (a, b) => ({ rrule: 'FREQ=DAILY;COUNT=1', start_time: '09:00', end_time: '10:00', location_id: b.location.id })],
      ['POST', '/api/staff', (a, b) => ({ full_name: 'Crossed', skill_ids: [b.skill.id] })],
      ['POST', '/api/pay-rates/bulk', (a, b) => ({ skill_id: b.skill.id, delta: 1, effective_date: '2026-03-01' })],
      ['POST', '/api/billing-rates', (a, b) => ({ service_type_id: b.serviceType.id, client_id: null, rate: 5, effective_date: '2026-01-01' })],
      ['POST', '/api/billing-rates', (a, b) => ({ service_type_id: a.serviceType.id, client_id: b.client.id, rate: 5, effective_date: '2026-01-01' })],
      ['POST', (a) => `/api/staff/${a.staff.id}/pay-rates`, (a, b) => ({ skill_id: b.skill.id, rate: 5, effective_date: '2026-01-01' })],
      ['PUT', (a) => `/api/service-types/${a.serviceType.id}`, (a, b) => ({ name: a.serviceType.name, required_skill_ids: [b.skill.id] })],
      ['POST', (a) => `/api/shifts/${a.shift.id}/assignments`, (a, b) => ({ staff_id: b.staff.id })],
      ['POST', (a) => `/api/shifts/${a.shift.id}/no-show`, (a, b) => ({ staff_id: b.staff.id })],
    ];

    it("refuses another organisation's ids inside a body and changes nothing", async () => {
      const a = orgs.A.fixture;
      const b = orgs.B.fixture;
      for (const [method, pathOf, bodyOf] of bodyCases) {
        const urlPath = typeof pathOf === 'function' ? pathOf(a) : pathOf;
        const before = dbSnapshot(server, VOLATILE_TABLES);
        const res = await server.api(method, urlPath, { token: orgs.A.owner.token, body: bodyOf(a, b) });
        assert.ok([400, 404].includes(res.status), `${method} ${urlPath}: ${res.status} ${res.text}`);
        assert.deepEqual(dbSnapshot(server, VOLATILE_TABLES), before, `${method} ${urlPath} changed the database`);
      }
    });
  });
});
