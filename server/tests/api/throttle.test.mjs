// Sign-in throttling, per address and per client. The client key is the peer
// address, and every request here comes from 127.0.0.1, so each block runs
// against a server of its own.
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { newClient } from './client_address.mjs';

const INVALID = { error: 'Invalid email or password.' };

describe('sign-in failures for one address', () => {
  const server = useServer();

  it('answer a wrong password and an unknown address identically', async () => {
    const { email } = await server.signUpAndVerify('Throttle Org', uniqueEmail('same'), 'harbour-lights-7');
    const wrong = await server.login(email, 'harbour-lights-8');
    const unknown = await server.login(uniqueEmail('nobody'), 'harbour-lights-7');
    for (const r of [wrong, unknown]) {
      assert.equal(r.status, 401, r.text);
      assert.deepEqual(r.json, INVALID);
    }
    assert.equal(wrong.text, unknown.text);
  });

  it('block the address after five, even with the right password', async () => {
    const { email } = await server.signUpAndVerify('Throttle Org', uniqueEmail('victim'), 'harbour-lights-7');
    for (let i = 0; i < 5; i++) {
      const r = await server.login(email, `wrong-${i}`);
      assert.equal(r.status, 401, `failure ${i + 1}: ${r.text}`);
    }
    const blocked = await server.login(email, 'harbour-lights-7');
    assert.equal(blocked.status, 429, blocked.text);
    assert.match(blocked.json.error, /^Too many failed sign-in attempts for this account\./);
    assert.equal(blocked.json.token, undefined);

    const sameLetters = await server.login(email.toUpperCase(), 'harbour-lights-7');
    assert.equal(sameLetters.status, 429, 'the address is counted without regard to letter case');
  });

  it('leave other addresses from the same client alone', async () => {
    const { email } = await server.signUpAndVerify('Bystander Org', uniqueEmail('bystander'), 'harbour-lights-7');
    const r = await server.login(email, 'harbour-lights-7');
    assert.equal(r.status, 200, r.text);
  });
});

describe('sign-in failures from one client', () => {
  const server = useServer();

  it('block the client after twenty failures over different addresses', async () => {
    const { email } = await server.signUpAndVerify('Client Org', uniqueEmail('real'), 'harbour-lights-7');
    for (let i = 0; i < 20; i++) {
      const r = await server.login(uniqueEmail(`probe${i}`), 'harbour-lights-7');
      assert.equal(r.status, 401, `failure ${i + 1}: ${r.text}`);
      assert.deepEqual(r.json, INVALID);
    }
    const fresh = await server.login(uniqueEmail('fresh'), 'harbour-lights-7');
    assert.equal(fresh.status, 429, fresh.text);
    assert.match(fresh.json.error, /from this device/);

    const real = await server.login(email, 'harbour-lights-7');
    assert.equal(real.status, 429, `the right password of another address is refused too: ${real.text}`);
  });
});

// Simultaneous wrong passwords for one address: each attempt is recorded before
// its password is checked, so no more than five are ever checked, on any of the
// three sign-ins. Attempts that find the hashing capacity full (503) count
// nothing, so the count is finished with single attempts.
describe('simultaneous sign-in failures for one address', () => {
  const server = useServer();
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Burst Org', uniqueEmail('burst'), 'harbour-lights-7');
  });

  const cases = [
    ['desktop sign-in of an account', '/api/auth/desktop-login', () => owner.email],
    ['staff-side sign-in of an unknown address', '/api/staff-app/login', () => uniqueEmail('nobody')],
    ['administrator sign-in of an unknown address', '/api/admin/login', () => uniqueEmail('admin')],
  ];
  for (const [name, path, address] of cases) {
    it(`${name}: at most five of 24 are checked`, async () => {
      const client = newClient(server);
      const email = address();
      const attempt = (i) => client.call('POST', path, { body: { email, password: `wrong-${i}` } });
      const burst = await Promise.all(Array.from({ length: 24 }, (_, i) => attempt(i)));
      for (const r of burst) assert.ok([401, 429, 503].includes(r.status), r.text);
      let checked = burst.filter((r) => r.status === 401).length;
      assert.ok(checked <= 5, `${checked} wrong passwords were checked`);
      for (let i = 0; i < 6; i++) {
        const r = await attempt(100 + i);
        if (r.status === 429) break;
        assert.equal(r.status, 401, r.text);
        checked += 1;
      }
      assert.equal(checked, 5, 'exactly five wrong passwords are checked in all');
      if (path === '/api/auth/desktop-login') {
        const right = await client.call('POST', path, { body: { email, password: 'harbour-lights-7' } });
        assert.equal(right.status, 429, `the right password waits too: ${right.text}`);
        assert.ok(Number(right.headers.get('retry-after')) > 0, 'with Retry-After');
      }
    });
  }
});
