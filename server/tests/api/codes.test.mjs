// One-time e-mail codes: 15 minutes of validity, five attempts, one resend a
// minute, and each new code replacing the older ones. The test clock moves
// forward only, so every case registers its own address.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { newClient } from './client_address.mjs';

const server = useServer();
const PASSWORD = 'harbour-lights-7';

const verify = (email, code) => server.api('POST', '/api/auth/verify-email', { body: { email, code } });
const resend = (email) => server.api('POST', '/api/auth/resend-verification', { body: { email } });
const wrongCode = (code) => String((Number(code) + 1) % 1_000_000).padStart(6, '0');

async function registered() {
  const email = uniqueEmail('codes');
  const reg = await server.register({ email, password: PASSWORD });
  assert.equal(reg.status, 200, reg.text);
  return { email, code: server.readCode(email) };
}

describe('verification codes', () => {
  it('expire 15 minutes after they are sent', async () => {
    const fresh = await registered();
    const stale = await registered();
    await server.advanceClock(15 * 60 - 5);
    const ok = await verify(fresh.email, fresh.code);
    assert.equal(ok.status, 200, `still valid shortly before 15 minutes: ${ok.text}`);

    await server.advanceClock(6);
    const late = await verify(stale.email, stale.code);
    assert.equal(late.status, 400, late.text);
    assert.equal(late.json.error, 'That code has expired. Please ask for a new one.');
    assert.equal((await server.login(stale.email, PASSWORD)).status, 403, 'the address stays unconfirmed');
  });

  it('allow five attempts; after five wrong ones even the right code is refused', async () => {
    const { email, code } = await registered();
    for (let i = 0; i < 5; i++) {
      const r = await verify(email, wrongCode(code));
      assert.equal(r.status, 400, `attempt ${i + 1}: ${r.text}`);
      assert.match(r.json.error, /^That code is not valid\./);
    }
    const r = await verify(email, code);
    assert.equal(r.status, 429, r.text);
    assert.equal(r.json.error, 'Too many wrong codes. Please ask for a new one.');
    assert.equal((await server.login(email, PASSWORD)).status, 403);
  });

  it('count wrong codes sent at the same time', async () => {
    const { email, code } = await registered();
    const replies = await Promise.all(Array.from({ length: 10 }, () => verify(email, wrongCode(code))));
    for (const r of replies) assert.ok([400, 429].includes(r.status), r.text);
    const r = await verify(email, code);
    assert.equal(r.status, 429, `ten simultaneous guesses use up the five attempts: ${r.text}`);
  });

  it('accept the right code after four wrong ones', async () => {
    const { email, code } = await registered();
    for (let i = 0; i < 4; i++) assert.equal((await verify(email, wrongCode(code))).status, 400);
    const r = await verify(email, code);
    assert.equal(r.status, 200, r.text);
  });

  it('work once only', async () => {
    const { email, code } = await registered();
    assert.equal((await verify(email, code)).status, 200);
    const again = await verify(email, code);
    assert.equal(again.status, 400, again.text);
  });

  it('are not valid for another address', async () => {
    const a = await registered();
    const b = await registered();
    const r = await verify(b.email, a.code === b.code ? wrongCode(b.code) : a.code);
    assert.equal(r.status, 400, r.text);
    assert.match(r.json.error, /^That code is not valid\./);
  });

  it('can be resent once a minute, and the newest replaces the older ones', async () => {
    const { email, code: first } = await registered();
    const tooSoon = await resend(email);
    assert.equal(tooSoon.status, 429, 'registration counts as the first send');
    assert.equal(tooSoon.json.error, 'Please wait a minute before asking for another code.');

    await server.advanceClock(59);
    assert.equal((await resend(email)).status, 429, 'still within the minute');
    assert.equal(server.outbox(email).length, 1, 'refused resends mail nothing');

    await server.advanceClock(2);
    const ok = await resend(email);
    assert.equal(ok.status, 200, ok.text);
    assert.deepEqual(ok.json, { ok: true });
    const mails = server.outbox(email);
    assert.equal(mails.length, 2);
    const second = server.readCode(email);

    if (first !== second) {
      const old = await verify(email, first);
      assert.equal(old.status, 400, `the replaced code is refused: ${old.text}`);
    }
    const r = await verify(email, second);
    assert.equal(r.status, 200, r.text);
  });

  it('start a fresh five attempts with a resent code', async () => {
    const { email, code } = await registered();
    for (let i = 0; i < 5; i++) await verify(email, wrongCode(code));
    assert.equal((await verify(email, code)).status, 429);
    await server.advanceClock(61);
    assert.equal((await resend(email)).status, 200);
    const r = await verify(email, server.readCode(email));
    assert.equal(r.status, 200, r.text);
  });

  it('answer a resend for an unknown address like one for a known address', async () => {
    const r = await resend(uniqueEmail('nobody'));
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ok: true });
  });
});

// A resend gives a new code five fresh tries; the daily cap per address stays,
// so a code cannot be guessed thousands of times a day. Verification and reset
// codes count together.
describe('wrong codes for one address', () => {
  const flows = [
    ['verification', '/api/auth/resend-verification', '/api/auth/verify-email'],
    ['password reset', '/api/auth/request-password-reset', '/api/auth/reset-password'],
  ];
  for (const [name, resendPath, enterPath] of flows) {
    it(`are capped at 20 a day across resends (${name})`, async () => {
      const client = newClient(server);
      const { email } = await registered();
      const enter = (code) => client.call('POST', enterPath, { body: { email, code, new_password: 'harbour-lights-9' } });
      const resendCode = async () => {
        await server.advanceClock(61);
        const r = await client.call('POST', resendPath, { body: { email } });
        assert.equal(r.status, 200, r.text);
        return server.readCode(email);
      };
      let code = name === 'verification' ? server.readCode(email) : await resendCode();
      for (let round = 0; round < 4; round++) {
        for (let i = 0; i < 5; i++) assert.equal((await enter(wrongCode(code))).status, 400, `round ${round + 1}`);
        code = await resendCode();
      }
      const capped = await enter(code);
      assert.equal(capped.status, 429, `even the right code waits: ${capped.text}`);
      assert.equal(capped.json.error, 'Too many wrong codes were entered for this address today. Please try again tomorrow.');
      assert.ok(Number(capped.headers.get('retry-after')) > 0, 'with Retry-After');

      await server.advanceClock(24 * 3600);
      code = await resendCode();
      const r = await enter(code);
      assert.equal(r.status, 200, `a day later the right code works: ${r.text}`);
    });
  }
});
