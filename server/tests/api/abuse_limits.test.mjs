// Rate limits of the open endpoints: per client address and overall, counted in
// the database. Past a limit the answer is 429 with Retry-After, and nothing
// costly (a password hash, a mail) happens. Each case is a client of its own
// (see client_address.mjs). The overall limits are covered by the unit tests.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { newClient } from './client_address.mjs';

const PASSWORD = 'harbour-lights-7';

function assertRetryAfter(r, what) {
  const seconds = Number(r.headers.get('retry-after'));
  assert.ok(Number.isInteger(seconds) && seconds >= 1, `${what}: Retry-After ${r.headers.get('retry-after')}`);
}

const registerBody = (email) => ({ org_name: 'Limit Org', full_name: 'Lee Limit', email, password: PASSWORD });

describe('a burst of sign-ups from one client', () => {
  const server = useServer();

  it('is refused past the limit with Retry-After while the server keeps answering', async () => {
    const client = newClient(server);
    const emails = Array.from({ length: 60 }, () => uniqueEmail('burst'));
    let bursting = true;
    const slowest = (async () => {
      let worst = 0;
      let probes = 0;
      while (bursting || probes < 3) {
        const started = performance.now();
        const r = await server.api('GET', '/api/app-version?platform=desktop&version=1.0.0');
        assert.equal(r.status, 200, r.text);
        worst = Math.max(worst, performance.now() - started);
        probes += 1;
      }
      return { worst, probes };
    })();
    const replies = await Promise.all(emails.map((e) => client.call('POST', '/api/auth/register-org', { body: registerBody(e) })));
    bursting = false;
    const { worst, probes } = await slowest;

    const count = (status) => replies.filter((r) => r.status === status).length;
    for (const r of replies) assert.ok([200, 429, 503].includes(r.status), r.text);
    assert.ok(count(200) >= 1, 'some sign-ups went through');
    assert.ok(count(200) + count(503) <= 20, `at most 20 passed the per-client limit: ${count(200)} + ${count(503)}`);
    assert.ok(count(429) >= 40, `${count(429)} refused`);
    for (const r of replies.filter((x) => x.status !== 200)) assertRetryAfter(r, `${r.status} ${r.text}`);
    const refused = replies.find((r) => r.status === 429);
    assert.equal(refused.json.error, 'Too many accounts were created from this device. Please try again later.');

    const mailed = emails.filter((e) => server.outbox(e).length > 0).length;
    assert.equal(mailed, count(200), 'only the accepted sign-ups mailed their address');
    // The old code hashed all 60 (64 MiB each) and a cheap request waited 4.6 s.
    assert.ok(worst < 2000, `GET /api/app-version took up to ${Math.round(worst)} ms over ${probes} probes`);

    const other = await newClient(server).call('POST', '/api/auth/register-org', { body: registerBody(uniqueEmail('other')) });
    assert.equal(other.status, 200, `another client is not limited: ${other.text}`);
  });
});

describe('per-client limits of the open endpoints', () => {
  const server = useServer();
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Limits Org', uniqueEmail('owner'), PASSWORD);
  });

  const cases = [
    {
      name: 'register-org',
      limit: 20,
      allowed: 200,
      send: (c) => c.call('POST', '/api/auth/register-org', { body: registerBody(uniqueEmail('signup')) }),
      refusal: 'Too many accounts were created from this device. Please try again later.',
    },
    {
      name: 'resend-verification and request-password-reset together',
      limit: 20,
      allowed: 200,
      send: (c, i) =>
        c.call('POST', i % 2 ? '/api/auth/resend-verification' : '/api/auth/request-password-reset', {
          body: { email: uniqueEmail('code') },
        }),
      refusal: 'Too many codes were asked for from this device. Please try again later.',
    },
    {
      name: 'wrong codes over many addresses',
      limit: 60,
      allowed: 400,
      send: (c, i) =>
        c.call('POST', i % 2 ? '/api/auth/verify-email' : '/api/auth/reset-password', {
          body: { email: uniqueEmail('guess'), code: '000000', new_password: PASSWORD },
        }),
      refusal: 'Too many wrong codes were entered from this device today. Please try again tomorrow.',
    },
    {
      name: 'sign-in attempts, right ones too, desktop and staff side together',
      limit: 100,
      // The owner's right password: 200 on the desktop, 403 (no staff record) on the staff side.
      allowed: [200, 403],
      send: (c, i) =>
        c.call('POST', i % 2 ? '/api/staff-app/login' : '/api/auth/desktop-login', {
          body: { email: owner.email, password: PASSWORD },
        }),
      refusal: 'Too many sign-in attempts from this device. Please wait a few minutes and try again.',
    },
  ];

  for (const c of cases) {
    it(`${c.name}: ${c.limit} from one client, then 429 with Retry-After`, async () => {
      const client = newClient(server);
      for (let i = 0; i < c.limit; i++) {
        const r = await c.send(client, i);
        assert.ok([c.allowed].flat().includes(r.status), `request ${i + 1}: ${r.status} ${r.text}`);
      }
      const refused = await c.send(client, c.limit);
      assert.equal(refused.status, 429, refused.text);
      assert.equal(refused.json.error, c.refusal);
      assertRetryAfter(refused, c.name);

      const other = await c.send(newClient(server), 0);
      assert.ok([c.allowed].flat().includes(other.status), `another client: ${other.status} ${other.text}`);
    });
  }
});
