// Password reset by mailed code. A reset revokes every session issued before it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

const requestReset = (email) => server.api('POST', '/api/auth/request-password-reset', { body: { email } });
const reset = (email, code, newPassword) =>
  server.api('POST', '/api/auth/reset-password', { body: { email, code, new_password: newPassword } });

// A verified owner, with the minute since the registration mail already past so
// a reset code may be asked for.
async function verifiedOwner() {
  const email = uniqueEmail('reset');
  const owner = await server.signUpAndVerify('Reset Org', email, 'old-password');
  await server.advanceClock(61);
  return owner;
}

describe('password reset', () => {
  it('answers an unknown address exactly like a known one', async () => {
    const { email } = await verifiedOwner();
    const unknown = uniqueEmail('nobody');
    const known = await requestReset(email);
    const other = await requestReset(unknown);
    assert.equal(known.status, 200, known.text);
    assert.equal(other.status, known.status);
    assert.equal(other.text, known.text);
    assert.deepEqual(known.json, { ok: true });
    assert.equal(server.outbox(unknown).length, 0);

    const mails = server.outbox(email);
    assert.match(mails.at(-1).body, /Your password reset code is \d{6}\./);
  });

  it('sets the new password and revokes sessions issued before it', async () => {
    const owner = await verifiedOwner();
    assert.equal((await requestReset(owner.email)).status, 200);
    const code = server.readCode(owner.email);

    const r = await reset(owner.email, code, 'new-pass');
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ok: true });

    const old = await server.login(owner.email, 'old-password');
    assert.equal(old.status, 401, old.text);
    assert.equal(old.json.error, 'Invalid email or password.');

    // Signed in within the same second as the reset: must not count as revoked.
    const fresh = await server.login(owner.email, 'new-pass');
    assert.equal(fresh.status, 200, fresh.text);
    const freshMe = await server.api('GET', '/api/permissions/me', { token: fresh.json.token });
    assert.equal(freshMe.status, 200, `a token issued after the reset works: ${freshMe.text}`);

    const oldMe = await server.api('GET', '/api/permissions/me', { token: owner.token });
    assert.equal(oldMe.status, 401, oldMe.text);

    const reused = await reset(owner.email, code, 'third-pass');
    assert.equal(reused.status, 400, `a reset code works once: ${reused.text}`);
  });

  it('leaves the password alone after a wrong code, and locks the code after five', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    const wrong = String((Number(code) + 1) % 1_000_000).padStart(6, '0');
    for (let i = 0; i < 5; i++) {
      const r = await reset(owner.email, wrong, 'new-pass');
      assert.equal(r.status, 400, r.text);
      assert.match(r.json.error, /^That code is not valid\./);
    }
    const locked = await reset(owner.email, code, 'new-pass');
    assert.equal(locked.status, 429, locked.text);
    assert.equal((await server.login(owner.email, 'old-password')).status, 200);
    assert.equal((await server.api('GET', '/api/permissions/me', { token: owner.token })).status, 200);
  });

  it('refuses an expired reset code', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    await server.advanceClock(15 * 60 + 1);
    const r = await reset(owner.email, code, 'new-pass');
    assert.equal(r.status, 400, r.text);
    assert.equal(r.json.error, 'That code has expired. Please ask for a new one.');
    assert.equal((await server.login(owner.email, 'old-password')).status, 200);
  });

  it('does not accept a verification code as a reset code', async () => {
    const email = uniqueEmail('purpose');
    assert.equal((await server.register({ email, password: 'old-password' })).status, 200);
    const verifyCode = server.readCode(email);
    const r = await reset(email, verifyCode, 'new-pass');
    assert.equal(r.status, 400, r.text);
    const ver = await server.api('POST', '/api/auth/verify-email', { body: { email, code: verifyCode } });
    assert.equal(ver.status, 200, `the verification code is still good for its purpose: ${ver.text}`);
    assert.equal((await server.login(email, 'old-password')).status, 200);
  });

  it('takes a new password of six characters but not of five', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    const short = await reset(owner.email, code, '12345');
    assert.equal(short.status, 400, short.text);
    assert.match(short.json.error, /new_password/);
    const ok = await reset(owner.email, code, '123456');
    assert.equal(ok.status, 200, ok.text);
    assert.equal((await server.login(owner.email, '123456')).status, 200);
  });
});
