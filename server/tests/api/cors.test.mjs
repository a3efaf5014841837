// Cross-origin access: the desktop page's origin (and configured ones) may
// call the API from a browser engine; other origins get no CORS grant.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';

const DESKTOP = 'tandor://localhost';

function allowedOrigins(headers) {
  const value = headers.get('access-control-allow-origin');
  return value === null ? [] : value.split(',').map((s) => s.trim());
}

const preflight = (server, origin, path = '/api/permissions/me') =>
  server.api('OPTIONS', path, {
    headers: {
      Origin: origin,
      'Access-Control-Request-Method': 'GET',
      'Access-Control-Request-Headers': 'authorization,content-type',
    },
  });

describe('CORS with the default origins', () => {
  const server = useServer();

  it('answers a preflight from the desktop page', async () => {
    const r = await preflight(server, DESKTOP);
    assert.equal(r.status, 204, r.text);
    assert.deepEqual(allowedOrigins(r.headers), [DESKTOP]);
    assert.match(r.headers.get('access-control-allow-headers') ?? '', /authorization/i);
    assert.match(r.headers.get('access-control-allow-headers') ?? '', /content-type/i);
    assert.match(r.headers.get('access-control-allow-methods') ?? '', /PUT/);
    assert.match(r.headers.get('vary') ?? '', /Origin/i);
  });

  it('grants the desktop origin on replies, failures included', async () => {
    const ok = await server.api('GET', '/api/app-version?platform=desktop&version=1.0.0', { headers: { Origin: DESKTOP } });
    assert.equal(ok.status, 200);
    assert.deepEqual(allowedOrigins(ok.headers), [DESKTOP]);

    const refused = await server.api('GET', '/api/permissions/me', { headers: { Origin: DESKTOP } });
    assert.equal(refused.status, 401);
    assert.deepEqual(allowedOrigins(refused.headers), [DESKTOP], 'the page must be able to read the 401');
  });

  it('grants nothing to an unlisted origin', async () => {
    for (const origin of ['http://evil.example', 'tandor://localhost.evil.example', 'null']) {
      const pre = await preflight(server, origin);
      assert.equal(pre.headers.get('access-control-allow-origin'), null, `preflight from ${origin}`);
      const get = await server.api('GET', '/api/permissions/me', { headers: { Origin: origin } });
      assert.equal(get.headers.get('access-control-allow-origin'), null, `GET from ${origin}`);
    }
  });
});

describe('CORS with an extra configured origin', () => {
  const server = useServer({ extraArgs: ['--cors-origins', 'https://app.example.com'] });

  it('grants the configured origin and still the desktop one', async () => {
    for (const origin of ['https://app.example.com', DESKTOP]) {
      const r = await preflight(server, origin);
      assert.equal(r.status, 204, `${origin}: ${r.text}`);
      assert.deepEqual(allowedOrigins(r.headers), [origin]);
    }
    const other = await preflight(server, 'https://other.example.com');
    assert.equal(other.headers.get('access-control-allow-origin'), null);
  });
});
