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
  const owner = await server.signUpAndVerify('Reset Org', email, 'old-harbour-7');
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

    const r = await reset(owner.email, code, 'new-harbour-7');
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ok: true });

    const old = await server.login(owner.email, 'old-harbour-7');
    assert.equal(old.status, 401, old.text);
    assert.equal(old.json.error, 'Invalid email or password.');

    // Signed in within the same second as the reset: must not count as revoked.
    const fresh = await server.login(owner.email, 'new-harbour-7');
    assert.equal(fresh.status, 200, fresh.text);
    const freshMe = await server.api('GET', '/api/permissions/me', { token: fresh.json.token });
    assert.equal(freshMe.status, 200, `a token issued after the reset works: ${freshMe.text}`);

    const oldMe = await server.api('GET', '/api/permissions/me', { token: owner.token });
    assert.equal(oldMe.status, 401, oldMe.text);

    const reused = await reset(owner.email, code, 'third-harbour-7');
    assert.equal(reused.status, 400, `a reset code works once: ${reused.text}`);
  });

  it('leaves the password alone after a wrong code, and locks the code after five', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    const wrong = String((Number(code) + 1) % 1_000_000).padStart(6, '0');
    for (let i = 0; i < 5; i++) {
      const r = await reset(owner.email, wrong, 'new-harbour-7');
      assert.equal(r.status, 400, r.text);
      assert.match(r.json.error, /^That code is not valid\./);
    }
    const locked = await reset(owner.email, code, 'new-harbour-7');
    assert.equal(locked.status, 429, locked.text);
    assert.equal((await server.login(owner.email, 'old-harbour-7')).status, 200);
    assert.equal((await server.api('GET', '/api/permissions/me', { token: owner.token })).status, 200);
  });

  it('refuses an expired reset code', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    await server.advanceClock(15 * 60 + 1);
    const r = await reset(owner.email, code, 'new-harbour-7');
    assert.equal(r.status, 400, r.text);
    assert.equal(r.json.error, 'That code has expired. Please ask for a new one.');
    assert.equal((await server.login(owner.email, 'old-harbour-7')).status, 200);
  });

  it('does not accept a verification code as a reset code', async () => {
    const email = uniqueEmail('purpose');
    assert.equal((await server.register({ email, password: 'old-harbour-7' })).status, 200);
    const verifyCode = server.readCode(email);
    const r = await reset(email, verifyCode, 'new-harbour-7');
    assert.equal(r.status, 400, r.text);
    const ver = await server.api('POST', '/api/auth/verify-email', { body: { email, code: verifyCode } });
    assert.equal(ver.status, 200, `the verification code is still good for its purpose: ${ver.text}`);
    assert.equal((await server.login(email, 'old-harbour-7')).status, 200);
  });

  it('holds the new password to the one policy: eight characters, not a common one', async () => {
    const owner = await verifiedOwner();
    await requestReset(owner.email);
    const code = server.readCode(owner.email);
    const refusals = [
      ['1234567', 'New password must be at least 8 characters.'],
      ['ééééééé', 'New password must be at least 8 characters.'],
      ['Password123', 'New password is one of the most common passwords. Please choose another.'],
      ['QWERTYUIOP', 'New password is one of the most common passwords. Please choose another.'],
    ];
    for (const [password, error] of refusals) {
      const r = await reset(owner.email, code, password);
      assert.equal(r.status, 400, `${password}: ${r.text}`);
      assert.equal(r.json.error, error, password);
    }
    const ok = await reset(owner.email, code, 'éééééééé');
    assert.equal(ok.status, 200, `the refusals did not use up the code: ${ok.text}`);
    assert.equal((await server.login(owner.email, 'éééééééé')).status, 200);
  });
});

// Tokens carry their issue instant in milliseconds: one issued just before a
// reset is refused, one issued just after works, however close together.
describe('password reset right after a sign-in', () => {
  it('revokes the token every time and never the next one', async () => {
    const owner = await verifiedOwner();
    let password = 'old-harbour-7';
    for (let round = 0; round < 6; round++) {
      await server.advanceClock(61);
      assert.equal((await requestReset(owner.email)).status, 200);
      const code = server.readCode(owner.email);
      const before = await server.login(owner.email, password);
      assert.equal(before.status, 200, before.text);
      password = `round-${round}-harbour`;
      assert.equal((await reset(owner.email, code, password)).status, 200);
      const after = await server.login(owner.email, password);
      assert.equal(after.status, 200, after.text);

      const old = await server.api('GET', '/api/permissions/me', { token: before.json.token });
      assert.equal(old.status, 401, `round ${round + 1}: the token from before the reset: ${old.text}`);
      const fresh = await server.api('GET', '/api/permissions/me', { token: after.json.token });
      assert.equal(fresh.status, 200, `round ${round + 1}: the token from after the reset: ${fresh.text}`);
    }
  });
});
