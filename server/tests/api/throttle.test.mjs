// Sign-in throttling, per address and per client. The client key is the peer
// address, and every request here comes from 127.0.0.1, so each block runs
// against a server of its own.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const INVALID = { error: 'Invalid email or password.' };

describe('sign-in failures for one address', () => {
  const server = useServer();

  it('answer a wrong password and an unknown address identically', async () => {
    const { email } = await server.signUpAndVerify('Throttle Org', uniqueEmail('same'), 'password1');
    const wrong = await server.login(email, 'password2');
    const unknown = await server.login(uniqueEmail('nobody'), 'password1');
    for (const r of [wrong, unknown]) {
      assert.equal(r.status, 401, r.text);
      assert.deepEqual(r.json, INVALID);
    }
    assert.equal(wrong.text, unknown.text);
  });

  it('block the address after five, even with the right password', async () => {
    const { email } = await server.signUpAndVerify('Throttle Org', uniqueEmail('victim'), 'password1');
    for (let i = 0; i < 5; i++) {
      const r = await server.login(email, `wrong-${i}`);
      assert.equal(r.status, 401, `failure ${i + 1}: ${r.text}`);
    }
    const blocked = await server.login(email, 'password1');
    assert.equal(blocked.status, 429, blocked.text);
    assert.match(blocked.json.error, /^Too many failed sign-in attempts for this account\./);
    assert.equal(blocked.json.token, undefined);

    const sameLetters = await server.login(email.toUpperCase(), 'password1');
    assert.equal(sameLetters.status, 429, 'the address is counted without regard to letter case');
  });

  it('leave other addresses from the same client alone', async () => {
    const { email } = await server.signUpAndVerify('Bystander Org', uniqueEmail('bystander'), 'password1');
    const r = await server.login(email, 'password1');
    assert.equal(r.status, 200, r.text);
  });
});

describe('sign-in failures from one client', () => {
  const server = useServer();

  it('block the client after twenty failures over different addresses', async () => {
    const { email } = await server.signUpAndVerify('Client Org', uniqueEmail('real'), 'password1');
    for (let i = 0; i < 20; i++) {
      const r = await server.login(uniqueEmail(`probe${i}`), 'password1');
      assert.equal(r.status, 401, `failure ${i + 1}: ${r.text}`);
      assert.deepEqual(r.json, INVALID);
    }
    const fresh = await server.login(uniqueEmail('fresh'), 'password1');
    assert.equal(fresh.status, 429, fresh.text);
    assert.match(fresh.json.error, /from this device/);

    const real = await server.login(email, 'password1');
    assert.equal(real.status, 429, `the right password of another address is refused too: ${real.text}`);
  });
});

describe('simultaneous sign-in failures for one address', () => {
  const server = useServer();

  it('are all counted', async () => {
    const { email } = await server.signUpAndVerify('Burst Org', uniqueEmail('burst'), 'password1');
    const replies = await Promise.all(Array.from({ length: 8 }, (_, i) => server.login(email, `wrong-${i}`)));
    for (const r of replies) assert.ok([401, 429].includes(r.status), r.text);
    const r = await server.login(email, 'password1');
    assert.equal(r.status, 429, r.text);
  });
});
