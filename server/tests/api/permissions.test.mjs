// The role matrix: its defaults, the owner's fixed column and changes to it.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { PERMISSION_KEYS, ROLES, uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

const SHIFT_AND_REQUEST_KEYS = [
  'shifts.create',
  'shifts.edit',
  'shifts.cancel',
  'shifts.reassign',
  'requests.view',
  'swaps.manage',
  'claims.manage',
  'time_off.manage',
];
const DEFAULT_GRANTS = {
  owner: PERMISSION_KEYS,
  manager: [...SHIFT_AND_REQUEST_KEYS, 'staff.manage', 'clients.manage', 'reports.view', 'service_types.manage'],
  scheduler: [...SHIFT_AND_REQUEST_KEYS, 'reports.view'],
  office_user: ['reports.view'],
};

describe('role permissions', () => {
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Matrix Org', uniqueEmail('matrix'), 'Tandor-pass-2026');
  });
  const roles = () => server.api('GET', '/api/permissions/roles', { token: owner.token });
  const change = (body) => server.api('PUT', '/api/permissions/roles', { token: owner.token, body });

  it('start from the default matrix', async () => {
    const r = await roles();
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.length, ROLES.length * PERMISSION_KEYS.length);
    const seen = new Set();
    for (const row of r.json) {
      const pair = `${row.role} ${row.permission}`;
      assert.ok(!seen.has(pair), `duplicate ${pair}`);
      seen.add(pair);
      assert.equal(typeof row.granted, 'boolean', pair);
    }
    for (const role of ROLES) {
      for (const key of PERMISSION_KEYS) {
        const row = r.json.find((x) => x.role === role && x.permission === key);
        assert.ok(row, `missing ${role} ${key}`);
        assert.equal(row.granted, DEFAULT_GRANTS[role].includes(key), `${role} ${key}`);
      }
    }
    const status = await server.api('GET', '/api/onboarding/status', { token: owner.token });
    assert.equal(status.json.has_permission_override, false);
  });

  it('refuse bad changes and name the field', async () => {
    const cases = [
      [{ role: 'owner', permission: 'reports.view', granted: false }, 403, null],
      [{ role: 'admin', permission: 'reports.view', granted: true }, 400, 'role'],
      [{ role: 'Manager', permission: 'reports.view', granted: true }, 400, 'role'],
      [{ role: 'manager', permission: 'reports.delete', granted: true }, 400, 'permission'],
      [{ role: 'manager', permission: 'reports.view', granted: 'true' }, 400, 'granted'],
      [{ role: 'manager', permission: 'reports.view', granted: 1 }, 400, 'granted'],
      [{ role: 'manager', permission: 'reports.view' }, 400, 'granted'],
      [{ permission: 'reports.view', granted: true }, 400, 'role'],
      [{ role: 'manager', granted: true }, 400, 'permission'],
    ];
    for (const [body, status, field] of cases) {
      const r = await change(body);
      assert.equal(r.status, status, `${JSON.stringify(body)}: ${r.text}`);
      assert.equal(typeof r.json?.error, 'string', JSON.stringify(body));
      if (field) assert.match(r.json.error, new RegExp(`\\b${field}\\b`), JSON.stringify(body));
    }
    const after = await roles();
    const owners = after.json.filter((x) => x.role === 'owner');
    assert.ok(owners.every((x) => x.granted), 'the owner column stays granted');
    assert.equal(
      after.json.find((x) => x.role === 'manager' && x.permission === 'reports.view').granted,
      true,
      'refused changes leave the matrix alone',
    );
    const status = await server.api('GET', '/api/onboarding/status', { token: owner.token });
    assert.equal(status.json.has_permission_override, false);
  });

  it('apply a change to the matrix and mark the override', async () => {
    const cases = [
      ['manager', 'agents.manage', true],
      ['scheduler', 'shifts.cancel', false],
      ['office_user', 'requests.view', true],
    ];
    for (const [role, permission, granted] of cases) {
      const r = await change({ role, permission, granted });
      assert.ok(r.status >= 200 && r.status < 300, `${role} ${permission}: ${r.status} ${r.text}`);
    }
    const rows = (await roles()).json;
    assert.equal(rows.length, ROLES.length * PERMISSION_KEYS.length, 'a change updates a row, never adds one');
    for (const [role, permission, granted] of cases) {
      assert.equal(rows.find((x) => x.role === role && x.permission === permission).granted, granted);
    }
    const status = await server.api('GET', '/api/onboarding/status', { token: owner.token });
    assert.equal(status.json.has_permission_override, true);

    const me = await server.api('GET', '/api/permissions/me', { token: owner.token });
    assert.deepEqual([...me.json].sort(), [...PERMISSION_KEYS].sort());
  });

  it('take the same change twice without harm', async () => {
    for (let i = 0; i < 2; i++) {
      const r = await change({ role: 'manager', permission: 'locations.manage', granted: true });
      assert.ok(r.status >= 200 && r.status < 300, r.text);
    }
    const rows = (await roles()).json;
    assert.equal(rows.filter((x) => x.role === 'manager' && x.permission === 'locations.manage').length, 1);
  });

  // A team login of the given role, signed in.
  async function member(role) {
    const m = await server.addMember(owner, role);
    assert.equal(m.role, role);
    return m;
  }

  it("follow the matrix in a member's permissions at the next sign-in", async () => {
    // The matrix as the earlier cases left it, with one more grant and one revocation.
    await change({ role: 'scheduler', permission: 'staff.manage', granted: true });
    await change({ role: 'office_user', permission: 'reports.view', granted: false });
    const rows = (await roles()).json;
    for (const role of ['manager', 'scheduler', 'office_user']) {
      const { email } = await member(role);
      const again = await server.login(email, 'Tandor-pass-2026');
      const me = await server.api('GET', '/api/permissions/me', { token: again.json.token });
      assert.equal(me.status, 200, me.text);
      const expected = rows.filter((r) => r.role === role && r.granted).map((r) => r.permission);
      assert.deepEqual([...me.json].sort(), expected.sort(), role);
    }
  });

  it('refuse settings changes to a member without settings.manage until it is granted', async () => {
    const manager = await member('manager');
    const refused = await server.api('PUT', '/api/settings/timezone', {
      token: manager.token,
      body: { timezone: 'Europe/Paris' },
    });
    assert.equal(refused.status, 403, refused.text);
    assert.equal(typeof refused.json.error, 'string');
    const features = await server.api('PUT', '/api/settings/features', {
      token: manager.token,
      body: { clients_enabled: false },
    });
    assert.equal(features.status, 403, features.text);
    const tz = await server.api('GET', '/api/settings/timezone', { token: owner.token });
    assert.equal(tz.json, 'UTC', 'the refused change left the zone alone');

    await change({ role: 'manager', permission: 'settings.manage', granted: true });
    const again = await server.login(manager.email, 'Tandor-pass-2026');
    const ok = await server.api('PUT', '/api/settings/timezone', {
      token: again.json.token,
      body: { timezone: 'Europe/Paris' },
    });
    assert.equal(ok.status, 200, ok.text);
  });

  // Below the owner, the matrix changes only downwards: rows of lower roles,
  // and only keys the caller's own role holds. Each change is then used.
  describe('changed by a manager', () => {
    let manager;
    let scheduler;
    before(async () => {
      for (const [role, permission, granted] of [
        ['manager', 'staff.manage', true],
        ['manager', 'settings.manage', false],
        ['manager', 'locations.manage', false],
        ['manager', 'agents.manage', false],
        ['scheduler', 'staff.manage', false],
      ]) {
        const r = await change({ role, permission, granted });
        assert.equal(r.status, 200, r.text);
      }
      manager = await member('manager');
      scheduler = await member('scheduler');
    });
    const asManager = (body) => server.api('PUT', '/api/permissions/roles', { token: manager.token, body });
    const grantOf = async (role, permission) =>
      (await roles()).json.find((r) => r.role === role && r.permission === permission).granted;

    it('refuses changes to its own row, the owner row and grants of keys it lacks', async () => {
      const cases = [
        { role: 'manager', permission: 'settings.manage', granted: true },
        { role: 'manager', permission: 'locations.manage', granted: true },
        { role: 'manager', permission: 'agents.manage', granted: true },
        { role: 'manager', permission: 'reports.view', granted: false },
        { role: 'owner', permission: 'reports.view', granted: false },
        { role: 'scheduler', permission: 'settings.manage', granted: true },
        { role: 'office_user', permission: 'agents.manage', granted: true },
      ];
      for (const body of cases) {
        const r = await asManager(body);
        assert.equal(r.status, 403, `${JSON.stringify(body)}: ${r.text}`);
        assert.equal(typeof r.json?.error, 'string');
      }
      assert.equal(await grantOf('manager', 'settings.manage'), false);
      assert.equal(await grantOf('scheduler', 'settings.manage'), false);
      assert.equal(await grantOf('office_user', 'agents.manage'), false);
    });

    it('changes lower rows with keys it holds, and the change governs requests at once', async () => {
      assert.equal((await asManager({ role: 'scheduler', permission: 'staff.manage', granted: true })).status, 200);
      const added = await server.api('POST', '/api/staff', { token: scheduler.token, body: { full_name: 'Granted Staff' } });
      assert.equal(added.status, 201, added.text);
      assert.equal((await asManager({ role: 'scheduler', permission: 'staff.manage', granted: false })).status, 200);
      const refused = await server.api('POST', '/api/staff', { token: scheduler.token, body: { full_name: 'Refused Staff' } });
      assert.equal(refused.status, 403, refused.text);
    });

    it('cannot win back a key the owner revoked', async () => {
      assert.equal((await change({ role: 'manager', permission: 'staff.manage', granted: false })).status, 200);
      const own = await asManager({ role: 'manager', permission: 'staff.manage', granted: true });
      assert.equal(own.status, 403, own.text);
      const viaScheduler = await asManager({ role: 'scheduler', permission: 'staff.manage', granted: true });
      assert.equal(viaScheduler.status, 403, viaScheduler.text);
      const write = await server.api('POST', '/api/staff', { token: manager.token, body: { full_name: 'Refused Staff' } });
      assert.equal(write.status, 403, write.text);
      assert.equal(await grantOf('manager', 'staff.manage'), false);
    });
  });
});
