// Sign-up journey: register an organisation, confirm the address with the
// mailed code, sign in, and read the owner's permissions.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { PERMISSION_KEYS, decodeJwtPayload, uniqueEmail, useServer } from './harness.mjs';

const server = useServer();
const PASSWORD = 'harbour-lights-7';

describe('sign-up', () => {
  it('registers, mails a code, verifies, signs in and grants the owner every key', async () => {
    const email = uniqueEmail('owner');
    const reg = await server.register({ orgName: 'Acme Care', fullName: 'Olive Owner', email, password: PASSWORD });
    assert.equal(reg.status, 200, reg.text);
    assert.equal(reg.json.requires_verification, true);
    assert.equal(reg.json.role, 'owner');
    assert.equal(reg.json.full_name, 'Olive Owner');
    assert.equal(typeof reg.json.user_id, 'string');
    assert.equal(reg.json.token, undefined, 'no session before the address is confirmed');

    const mails = server.outbox(email);
    assert.equal(mails.length, 1);
    assert.match(mails[0].headers.subject, /verification/i);
    const code = /Your verification code is (\d{6})\./.exec(mails[0].body)?.[1];
    assert.ok(code, mails[0].body);

    const ver = await server.api('POST', '/api/auth/verify-email', { body: { email, code } });
    assert.equal(ver.status, 200, ver.text);
    assert.equal(ver.json.user_id, reg.json.user_id);
    assert.equal(ver.json.role, 'owner');
    assert.equal(ver.json.full_name, 'Olive Owner');
    const claims = decodeJwtPayload(ver.json.token);
    assert.equal(claims.sub, reg.json.user_id);
    assert.equal(claims.role, 'owner');
    assert.equal(claims.aud, 'tandor-org');
    assert.equal(typeof claims.org_id, 'string');
    assert.equal(claims.exp - claims.iat, 30 * 24 * 3600);

    const login = await server.login(email, PASSWORD);
    assert.equal(login.status, 200, login.text);
    assert.equal(login.json.user_id, reg.json.user_id);
    assert.equal(login.json.role, 'owner');
    assert.equal(login.json.full_name, 'Olive Owner');
    assert.equal(decodeJwtPayload(login.json.token).org_id, claims.org_id);

    for (const token of [ver.json.token, login.json.token]) {
      const me = await server.api('GET', '/api/permissions/me', { token });
      assert.equal(me.status, 200, me.text);
      assert.deepEqual([...me.json].sort(), [...PERMISSION_KEYS].sort());
    }
  });

  it('matches the address without regard to letter case', async () => {
    const email = uniqueEmail('Mixed.Case');
    await server.signUpAndVerify('Case Org', email, PASSWORD);
    const login = await server.login(email.toUpperCase(), PASSWORD);
    assert.equal(login.status, 200, login.text);

    const again = await server.register({ orgName: 'Second Org', email: email.toLowerCase(), password: 'harbour-lights-8' });
    assert.equal(again.status, 409, again.text);
    assert.match(again.json.error, /already/);
    assert.equal(server.outbox(email).length, 1, 'the refused registration mails nothing');
    const stillOld = await server.login(email, PASSWORD);
    assert.equal(stillOld.status, 200, 'the first account keeps its password');
  });

  it('refuses an unverified account only when the password is right', async () => {
    const email = uniqueEmail('unverified');
    const reg = await server.register({ email, password: PASSWORD });
    assert.equal(reg.status, 200, reg.text);

    const right = await server.login(email, PASSWORD);
    assert.equal(right.status, 403, right.text);
    assert.match(right.json.error, /verify your email/i);
    assert.equal(right.json.token, undefined);

    const wrong = await server.login(email, 'harbour-lights-8');
    assert.equal(wrong.status, 401, wrong.text);
    assert.deepEqual(wrong.json, { error: 'Invalid email or password.' });
  });

  it('lets only one of several simultaneous registrations of an address through', async () => {
    const email = uniqueEmail('race');
    const replies = await Promise.all(
      [1, 2, 3].map((n) => server.register({ orgName: `Race Org ${n}`, email, password: PASSWORD })),
    );
    const texts = replies.map((r) => `${r.status} ${r.text}`).join('\n');
    assert.equal(replies.filter((r) => r.status === 200).length, 1, texts);
    // 503: the password hashing capacity was full (two of three may wait for it).
    for (const r of replies) assert.ok([200, 409, 503].includes(r.status), texts);
    assert.equal(server.outbox(email).length, 1);
  });

  it('holds the password to the one policy: eight characters, not a common one', async () => {
    const cases = [
      ['harbour', 'Password must be at least 8 characters.'],
      ['password1', 'Password is one of the most common passwords. Please choose another.'],
      ['Sunshine1', 'Password is one of the most common passwords. Please choose another.'],
      ['iloveyou', 'Password is one of the most common passwords. Please choose another.'],
    ];
    for (const [password, error] of cases) {
      const email = uniqueEmail('policy');
      const r = await server.register({ email, password });
      assert.equal(r.status, 400, `${password}: ${r.text}`);
      assert.equal(r.json.error, error, password);
      assert.equal(server.outbox(email).length, 0, 'a refused sign-up mails nothing');
    }
  });

  it('saves names without control characters or line breaks', async () => {
    const email = uniqueEmail('names');
    const reg = await server.register({
      orgName: '\u2028Acme\r\n.\r\nCare\u0085',
      fullName: 'Olive\r\n.\r\nBcc: evil@example.com\tOwner\u007f',
      email,
      password: PASSWORD,
    });
    assert.equal(reg.status, 200, reg.text);
    assert.equal(reg.json.full_name, 'Olive.Bcc: evil@example.comOwner');
    const [mail] = server.outbox(email);
    assert.match(mail.body, /^Hello Olive\.Bcc: evil@example\.comOwner,\r\n/);
    assert.equal(mail.headers.bcc, undefined);
    assert.doesNotMatch(mail.raw, /[^\r]\n|\r[^\n]/, 'every line of the outbox file ends with CRLF');

    const blank = await server.register({ orgName: '\r\n\t', email: uniqueEmail('blank'), password: PASSWORD });
    assert.equal(blank.status, 400, blank.text);
    assert.match(blank.json.error, /^Organisation name /);
  });
});
