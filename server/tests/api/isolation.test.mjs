// Two organisations on one server: each token reads and changes only its own
// organisation's settings and role matrix.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

describe('organisation isolation', () => {
  let a;
  let b;
  before(async () => {
    a = await server.signUpAndVerify('Org A', uniqueEmail('a'), 'Tandor-pass-2026');
    b = await server.signUpAndVerify('Org B', uniqueEmail('b'), 'Tandor-pass-2026');
    assert.notEqual(a.org_id, b.org_id);
  });

  const get = (who, path) => server.api('GET', path, { token: who.token });
  const put = (who, path, body) => server.api('PUT', path, { token: who.token, body });
  const granted = (rows, role, permission) =>
    rows.find((r) => r.role === role && r.permission === permission)?.granted;

  it("keeps one organisation's changes out of the other", async () => {
    const initial = {
      timezone: (await get(b, '/api/settings/timezone')).json,
      features: (await get(b, '/api/settings/features')).json,
      roles: (await get(b, '/api/permissions/roles')).json,
    };

    assert.equal((await put(a, '/api/settings/timezone', { timezone: 'Europe/London' })).status, 200);
    assert.equal(
      (await put(a, '/api/settings/features', { clients_enabled: !initial.features.clients_enabled })).status,
      200,
    );
    assert.equal(
      (await put(a, '/api/permissions/roles', { role: 'manager', permission: 'agents.manage', granted: true })).status < 300,
      true,
    );
    assert.equal(
      (await put(a, '/api/permissions/roles', { role: 'office_user', permission: 'reports.view', granted: false })).status < 300,
      true,
    );

    assert.equal((await get(a, '/api/settings/timezone')).json, 'Europe/London');
    assert.equal((await get(a, '/api/settings/features')).json.clients_enabled, !initial.features.clients_enabled);
    const aRoles = (await get(a, '/api/permissions/roles')).json;
    assert.equal(granted(aRoles, 'manager', 'agents.manage'), true);
    assert.equal(granted(aRoles, 'office_user', 'reports.view'), false);
    assert.equal((await get(a, '/api/onboarding/status')).json.has_permission_override, true);

    assert.equal((await get(b, '/api/settings/timezone')).json, 'UTC');
    assert.deepEqual((await get(b, '/api/settings/features')).json, initial.features);
    const bRoles = (await get(b, '/api/permissions/roles')).json;
    assert.deepEqual(bRoles, initial.roles);
    assert.equal(granted(bRoles, 'manager', 'agents.manage'), false);
    assert.equal(granted(bRoles, 'office_user', 'reports.view'), true);
    assert.equal((await get(b, '/api/onboarding/status')).json.has_permission_override, false);
  });

  it("lets the second organisation change its own settings without touching the first", async () => {
    assert.equal((await put(b, '/api/settings/timezone', { timezone: 'Australia/Sydney' })).status, 200);
    assert.equal((await get(b, '/api/settings/timezone')).json, 'Australia/Sydney');
    assert.equal((await get(a, '/api/settings/timezone')).json, 'Europe/London');
  });
});
