// Platform administrators: created from the command line, signed in through
// their own endpoint, and never interchangeable with organisation users.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { decodeJwtPayload, uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

const ADMIN_EMAIL = 'a@x.io';
const ADMIN_PASSWORD = 'correct horse battery';

describe('administrators', () => {
  let owner;
  let admin;
  before(async () => {
    const created = server.runCli(['admin', 'create', '--email', ADMIN_EMAIL, '--name', 'Ada Admin'], {
      input: `${ADMIN_PASSWORD}\n`,
    });
    assert.equal(created.status, 0, `admin create failed:\n${created.stdout}\n${created.stderr}`);
    owner = await server.signUpAndVerify('Admin Test Org', uniqueEmail('owner'), 'Tandor-pass-2026');
  });

  it('refuses a password under twelve characters at creation', async () => {
    const r = server.runCli(['admin', 'create', '--email', 'short@x.io', '--name', 'Short Pass'], { input: 'elevenchars\n' });
    assert.notEqual(r.status, 0, r.stdout);
    const login = await server.api('POST', '/api/admin/login', { body: { email: 'short@x.io', password: 'elevenchars' } });
    assert.equal(login.status, 401, 'no administrator was created');
  });

  it('signs in with the right password only', async () => {
    const r = await server.api('POST', '/api/admin/login', { body: { email: ADMIN_EMAIL, password: ADMIN_PASSWORD } });
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.full_name, 'Ada Admin');
    assert.equal(typeof r.json.id, 'string');
    const claims = decodeJwtPayload(r.json.token);
    assert.equal(claims.aud, 'tandor-admin');
    assert.equal(claims.sub, r.json.id);
    admin = r.json;

    const wrong = await server.api('POST', '/api/admin/login', { body: { email: ADMIN_EMAIL, password: 'wrong horse battery' } });
    const unknown = await server.api('POST', '/api/admin/login', { body: { email: 'nobody@x.io', password: ADMIN_PASSWORD } });
    const orgUser = await server.api('POST', '/api/admin/login', { body: { email: owner.email, password: owner.password } });
    for (const [name, res] of [['wrong password', wrong], ['unknown address', unknown], ['organisation user', orgUser]]) {
      assert.equal(res.status, 401, `${name}: ${res.text}`);
      assert.equal(res.json.token, undefined, name);
    }
    assert.equal(wrong.text, unknown.text, 'a wrong password and an unknown address look the same');
  });

  it('keeps administrator and organisation tokens apart', async () => {
    assert.ok(admin, 'needs the sign-in above');
    const adminMe = await server.api('GET', '/api/admin/me', { token: admin.token });
    assert.equal(adminMe.status, 200, adminMe.text);
    assert.equal(adminMe.json.id, admin.id);

    for (const path of ['/api/permissions/me', '/api/settings/timezone', '/api/permissions/roles']) {
      const r = await server.api('GET', path, { token: admin.token });
      assert.equal(r.status, 401, `admin token on ${path}: ${r.text}`);
    }
    const put = await server.api('PUT', '/api/settings/timezone', { token: admin.token, body: { timezone: 'Europe/Paris' } });
    assert.equal(put.status, 401, put.text);

    const orgOnAdmin = await server.api('GET', '/api/admin/me', { token: owner.token });
    assert.equal(orgOnAdmin.status, 401, orgOnAdmin.text);
    const none = await server.api('GET', '/api/admin/me');
    assert.equal(none.status, 401, none.text);
  });

  it('refuses an organisation sign-in with administrator credentials', async () => {
    const r = await server.login(ADMIN_EMAIL, ADMIN_PASSWORD);
    assert.equal(r.status, 401, r.text);
  });

  it('refuses a second administrator with the same address', () => {
    const r = server.runCli(['admin', 'create', '--email', ADMIN_EMAIL.toUpperCase(), '--name', 'Ada Again'], {
      input: 'another long password\n',
    });
    assert.notEqual(r.status, 0, r.stdout);
  });
});
