// Organisation settings read by the app frame: time zone, feature flags and
// the onboarding checklist; and the desktop version check.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

describe('organisation settings', () => {
  const server = useServer();
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Settings Org', uniqueEmail('settings'), 'Tandor-pass-2026');
  });
  const get = (path) => server.api('GET', path, { token: owner.token });
  const put = (path, body) => server.api('PUT', path, { token: owner.token, body });

  it('start with UTC, clients enabled and an empty onboarding checklist', async () => {
    const tz = await get('/api/settings/timezone');
    assert.equal(tz.status, 200, tz.text);
    assert.equal(tz.text, '"UTC"');
    assert.match(tz.headers.get('content-type'), /application\/json/);

    const features = await get('/api/settings/features');
    assert.deepEqual(features.json, { clients_enabled: true });

    const status = await get('/api/onboarding/status');
    assert.equal(status.status, 200, status.text);
    assert.deepEqual(status.json, {
      has_location: false,
      has_service_type: false,
      has_staff: false,
      has_client: false,
      has_shift: false,
      has_team_member: false,
      has_permission_override: false,
    });
  });

  it('store a known time zone and refuse anything else', async () => {
    for (const zone of ['America/New_York', 'Asia/Kolkata', 'UTC']) {
      const r = await put('/api/settings/timezone', { timezone: zone });
      assert.equal(r.status, 200, `${zone}: ${r.text}`);
      assert.equal((await get('/api/settings/timezone')).json, zone);
    }
    assert.equal((await put('/api/settings/timezone', { timezone: 'America/New_York' })).status, 200);

    const bad = [
      { timezone: 'Mars/Olympus_Mons' },
      { timezone: '' },
      { timezone: 'america/new_york' },
      { timezone: '../../etc/passwd' },
      { timezone: 5 },
      { timezone: null },
      {},
    ];
    for (const body of bad) {
      const r = await put('/api/settings/timezone', body);
      assert.equal(r.status, 400, `${JSON.stringify(body)}: ${r.text}`);
      assert.match(r.json.error, /^Time zone /, JSON.stringify(body));
    }
    assert.equal((await get('/api/settings/timezone')).json, 'America/New_York', 'refusals change nothing');
  });

  it('switch the clients feature off and on', async () => {
    for (const value of [false, true, false]) {
      const r = await put('/api/settings/features', { clients_enabled: value });
      assert.equal(r.status, 200, r.text);
      assert.deepEqual(r.json, { clients_enabled: value });
      assert.deepEqual((await get('/api/settings/features')).json, { clients_enabled: value });
    }
    for (const body of [{ clients_enabled: 'true' }, { clients_enabled: 0 }, {}]) {
      const r = await put('/api/settings/features', body);
      assert.equal(r.status, 400, `${JSON.stringify(body)}: ${r.text}`);
      assert.match(r.json.error, /clients_enabled/);
    }
    assert.deepEqual((await get('/api/settings/features')).json, { clients_enabled: false });
  });

  it('need a signed-in user', async () => {
    for (const [method, path] of [
      ['GET', '/api/settings/timezone'],
      ['PUT', '/api/settings/timezone'],
      ['GET', '/api/settings/features'],
      ['PUT', '/api/settings/features'],
      ['GET', '/api/onboarding/status'],
      ['GET', '/api/permissions/roles'],
      ['PUT', '/api/permissions/roles'],
    ]) {
      const r = await server.api(method, path, { body: method === 'PUT' ? {} : undefined });
      assert.equal(r.status, 401, `${method} ${path}: ${r.text}`);
    }
  });
});

const versionCheck = (server, query) => server.api('GET', `/api/app-version${query}`);

describe('desktop version check without a minimum', () => {
  const server = useServer();

  it('never requires an update', async () => {
    const r = await versionCheck(server, '?platform=desktop&version=1.1.6');
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { update_required: false, min_version: null });
  });
});

describe('desktop version check with a minimum of 1.10.0', () => {
  const server = useServer({ extraArgs: ['--min-desktop-version', '1.10.0'] });

  it('compares versions part by part as numbers', async () => {
    const cases = [
      ['1.9.0', true],
      ['1.9.99', true],
      ['0.20.0', true],
      ['1.10.0', false],
      ['1.10.1', false],
      ['1.11', false],
      ['2.0.0', false],
    ];
    for (const [version, required] of cases) {
      const r = await versionCheck(server, `?platform=desktop&version=${version}`);
      assert.equal(r.status, 200, `${version}: ${r.text}`);
      assert.deepEqual(r.json, { update_required: required, min_version: '1.10.0' }, version);
    }
  });

  it('refuses a missing or malformed version', async () => {
    for (const query of ['?platform=desktop&version=abc', '?platform=desktop', '?version=1.0.0', '?platform=desktop&version=']) {
      const r = await versionCheck(server, query);
      assert.equal(r.status, 400, `${query}: ${r.text}`);
      assert.equal(typeof r.json.error, 'string');
    }
  });
});
