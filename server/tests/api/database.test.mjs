// Storage: the database URL forms the server accepts, and what survives a
// restart (accounts, settings and the token signing key live in the database).
import { describe, it, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { DB_KIND, TestServer, uniqueEmail, useServer } from './harness.mjs';

describe('a restarted server', () => {
  const server = useServer();

  it('keeps accounts, settings and sessions', async () => {
    const owner = await server.signUpAndVerify('Durable Org', uniqueEmail('durable'), 'Tandor-pass-2026');
    const put = await server.api('PUT', '/api/settings/timezone', { token: owner.token, body: { timezone: 'Europe/Berlin' } });
    assert.equal(put.status, 200, put.text);

    await server.restart();

    const me = await server.api('GET', '/api/permissions/me', { token: owner.token });
    assert.equal(me.status, 200, `a token from before the restart still works: ${me.text}`);
    assert.equal((await server.api('GET', '/api/settings/timezone', { token: owner.token })).json, 'Europe/Berlin');
    assert.equal((await server.login(owner.email, 'Tandor-pass-2026')).status, 200);
  });
});

describe('database locations', { skip: DB_KIND !== 'postgres' && 'PostgreSQL only' }, () => {
  const servers = [];
  after(() => Promise.all(servers.map((s) => s.stop())));

  it('accepts a plain postgresql:// URL without a query string', async () => {
    const server = new TestServer({ plainPgUrl: true });
    servers.push(server);
    await server.start();
    const reg = await server.register({ email: uniqueEmail('plain'), password: 'Tandor-pass-2026' });
    assert.equal(reg.status, 200, reg.text);
  });
});

describe('a data directory whose path holds a space', { skip: DB_KIND !== 'sqlite' && 'SQLite only' }, () => {
  const server = useServer({ dataDirPrefix: 'tandor api ' });

  it('holds the SQLite database and the outbox', async () => {
    const owner = await server.signUpAndVerify('Spaced Org', uniqueEmail('spaced'), 'Tandor-pass-2026');
    assert.equal((await server.api('GET', '/api/permissions/me', { token: owner.token })).status, 200);
    assert.ok(existsSync(path.join(server.dataDir, 'tandor.db')));
  });
});
