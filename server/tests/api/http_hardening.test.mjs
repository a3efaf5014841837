// The HTTP layer's own rules, seen on the wire: the headers of API replies
// and of the UI's pages, the Host check that stops DNS-rebinding pages, 400
// for requests that cannot be parsed, and 401 for every malformed token.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { exchange } from './raw_http.mjs';

const server = useServer({ extraArgs: ['--allowed-hosts', 'sched.example.org, 10.9.8.7'] });

const MISDIRECTED = 'This server does not answer to that host name.';
const INVALID_SESSION = 'Your session is no longer valid. Please sign in again.';

// One request on its own connection, closed by the server after the reply.
function send(method, path, { host = `127.0.0.1:${server.port}`, version = '1.1', headers = [], body = '' } = {}) {
  const lines = [`${method} ${path} HTTP/${version}`];
  if (host !== null) lines.push(`Host: ${host}`);
  lines.push(...headers, 'Connection: close');
  if (body) lines.push(`Content-Length: ${Buffer.byteLength(body)}`);
  return exchange(server.port, `${lines.join('\r\n')}\r\n\r\n${body}`);
}

describe('reply headers', () => {
  it('mark every /api reply nosniff and private, no-cache: successes, errors, 404s, preflights', async () => {
    const cases = [
      ['GET', '/api/app-version?platform=desktop&version=1.0.0', {}, 200],
      ['GET', '/api/permissions/me', {}, 401],
      ['GET', '/api/no-such-route', {}, 404],
      ['DELETE', '/api/permissions/me', {}, 405],
      ['POST', '/api/auth/desktop-login', { body: '{"email":' }, 400],
      ['OPTIONS', '/api/permissions/me', { headers: ['Origin: tandor://localhost', 'Access-Control-Request-Method: GET'] }, 204],
      ['OPTIONS', '/api/permissions/me', { headers: ['Origin: http://evil.example'] }, 204],
      ['GET', '/api', {}, 404],
    ];
    for (const [method, path, options, status] of cases) {
      const { response } = await send(method, path, { headers: ['Content-Type: application/json'], ...options });
      const name = `${method} ${path}`;
      assert.equal(response.status, status, `${name}: ${response.body}`);
      assert.equal(response.headers['x-content-type-options'], 'nosniff', name);
      assert.equal(response.headers['cache-control'], 'private, no-cache', name);
      assert.equal(response.headers['content-security-policy'], undefined, name);
    }
  });

  it('give the UI a content policy that forbids framing, nosniff and no referrer', async () => {
    const index = await send('GET', '/');
    const script = /src="(\/assets\/[^"]+\.js)"/.exec(index.response.body)?.[1];
    const cases = [
      ['/', 200],
      ['/schedule/week', 200], // a client-side route answers with index.html
      ['/favicon.svg', 200],
      ...(script ? [[script, 200]] : []),
    ];
    for (const [path, status] of cases) {
      const { response } = await send('GET', path);
      assert.equal(response.status, status, path);
      const csp = response.headers['content-security-policy'] ?? '';
      assert.match(csp, /frame-ancestors 'none'/, path);
      assert.match(csp, /default-src 'self'/, path);
      assert.match(csp, /script-src 'self'(;|$)/, `${path}: no inline or eval'd script`);
      assert.match(csp, /connect-src 'self'/, path);
      assert.equal(response.headers['x-content-type-options'], 'nosniff', path);
      assert.equal(response.headers['referrer-policy'], 'no-referrer', path);
    }
    assert.ok(script, 'the build embeds the UI (its script is named in index.html)');
    const hashed = await send('GET', script);
    assert.equal(hashed.response.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.equal(index.response.headers['cache-control'], 'no-cache');
  });
});

describe('Host check', () => {
  it('answers the listen address, localhost and the allowed names, with any port or none', async () => {
    const port = server.port;
    for (const host of [
      `127.0.0.1:${port}`,
      '127.0.0.1',
      `localhost:${port}`,
      'localhost:5173', // the UI's dev proxy forwards the browser's Host
      'LocalHost.',
      'sched.example.org',
      'SCHED.example.org:443',
      '10.9.8.7:8443',
    ]) {
      const { response } = await send('GET', '/api/app-version?platform=desktop&version=1.0.0', { host });
      assert.equal(response.status, 200, `Host ${host}: ${response.body}`);
    }
  });

  it('refuses other names with 421, a JSON sentence on /api and text elsewhere', async () => {
    const port = server.port;
    const refused = [
      `attacker.example:${port}`, // a rebinding page sends its own name
      `localhost.attacker.example:${port}`,
      'example.org',
      `127.0.0.2:${port}`,
      `[::1]:${port}`,
      '',
      `localhost:${port}:1`,
      `user@localhost:${port}`,
    ];
    for (const host of refused) {
      const { response } = await send('GET', '/api/app-version?platform=desktop&version=1.0.0', { host });
      assert.equal(response.status, 421, `Host ${JSON.stringify(host)}: ${response.body}`);
      assert.deepEqual(response.json, { error: MISDIRECTED });
      assert.equal(response.headers['x-content-type-options'], 'nosniff');
    }
    const page = await send('GET', '/', { host: 'attacker.example' });
    assert.equal(page.response.status, 421);
    assert.match(page.response.headers['content-type'], /^text\/plain/);
    assert.equal(page.response.body.trim(), MISDIRECTED);
    assert.match(page.response.headers['content-security-policy'], /frame-ancestors 'none'/);
  });

  it('refuses a missing Host on HTTP/1.1 and two Host headers, but takes HTTP/1.0 without one', async () => {
    const path = '/api/app-version?platform=desktop&version=1.0.0';
    assert.equal((await send('GET', path, { host: null })).response.status, 421);
    const twice = await send('GET', path, { headers: ['Host: attacker.example'] });
    assert.equal(twice.response.status, 421);
    assert.equal((await send('GET', path, { host: null, version: '1.0' })).response.status, 200);
  });

  it('never runs a refused request', async () => {
    const email = uniqueEmail('rebind');
    const body = JSON.stringify({ org_name: 'Rebound', full_name: 'Rhea Bind', email, password: 'amber-kettle-42' });
    const { response } = await send('POST', '/api/auth/register-org', {
      host: 'attacker.example',
      headers: ['Content-Type: application/json', 'Origin: http://attacker.example'],
      body,
    });
    assert.equal(response.status, 421);
    assert.deepEqual(server.outbox(email), [], 'no verification mail: the sign-up never ran');
  });
});

describe('requests that cannot be parsed', () => {
  it('get 400 with a JSON sentence and Connection: close, then the connection ends', async () => {
    const host = `Host: 127.0.0.1:${server.port}`;
    const cases = [
      ['garbage request line', 'NOT HTTP AT ALL\r\n\r\n'],
      ['bad version', 'GET / HTTP/9\r\n\r\n'],
      ['space in the target', `GET /api/a b HTTP/1.1\r\n${host}\r\n\r\n`],
      ['header without a colon', `GET /api/app-version HTTP/1.1\r\n${host}\r\nNo colon here\r\n\r\n`],
      ['bad Content-Length', `POST /api/auth/desktop-login HTTP/1.1\r\n${host}\r\nContent-Length: ten\r\n\r\n`],
      ['two Content-Lengths', `POST /api/auth/desktop-login HTTP/1.1\r\n${host}\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}`],
      ['bad chunk size', `POST /api/auth/desktop-login HTTP/1.1\r\n${host}\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n`],
    ];
    for (const [name, text] of cases) {
      const { response } = await exchange(server.port, text);
      assert.ok(response, `${name}: a reply before the close`);
      assert.equal(response.status, 400, `${name}: ${response.body}`);
      assert.equal(typeof response.json?.error, 'string', name);
      assert.equal(response.headers.connection, 'close', name);
      assert.equal(response.headers['x-content-type-options'], 'nosniff', name);
    }
  });

  it('get 431 for headers past the limit', async () => {
    const text = `GET /api/app-version HTTP/1.1\r\nHost: localhost\r\nX-Filler: ${'a'.repeat(20_000)}\r\n\r\n`;
    const { response } = await exchange(server.port, text);
    assert.equal(response.status, 431);
    assert.equal(response.headers.connection, 'close');
  });

  it('a request cut short by the client is just closed', async () => {
    const { raw } = await exchange(server.port, `GET /api/app-version HTTP/1.1\r\nHost: loc`, { halfClose: true });
    assert.equal(raw, '');
  });

  it('leave the server answering', async () => {
    const r = await server.api('GET', '/api/app-version?platform=desktop&version=1.0.0');
    assert.equal(r.status, 200);
  });
});

describe('malformed tokens', () => {
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Token Shapes', uniqueEmail('shape'), 'amber-kettle-42');
  });

  const part = (value) => Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)).toString('base64url');

  it('are refused with 401 whatever their header holds', async () => {
    const [, payload, signature] = owner.token.split('.');
    const cases = [
      ['alg a number', { alg: 256, typ: 'JWT' }],
      ['alg an object', { alg: { name: 'HS256' }, typ: 'JWT' }],
      ['alg a list', { alg: ['HS256'], typ: 'JWT' }],
      ['alg null', { alg: null, typ: 'JWT' }],
      ['no alg', { typ: 'JWT' }],
      ['header a list', ['HS256']],
      ['header a string', '"HS256"'],
      ['header not JSON', '{alg:HS256'],
    ];
    for (const [name, header] of cases) {
      const token = `${part(header)}.${payload}.${signature}`;
      const r = await server.api('GET', '/api/permissions/me', { token });
      assert.equal(r.status, 401, `${name}: ${r.text}`);
      assert.equal(r.json.error, INVALID_SESSION, name);
    }
    const payloadNotJson = `${owner.token.split('.')[0]}.${part('not json')}.${signature}`;
    assert.equal((await server.api('GET', '/api/permissions/me', { token: payloadNotJson })).status, 401);
    assert.equal((await server.api('GET', '/api/permissions/me', { token: owner.token })).status, 200);
  });
});
