// Bearer tokens: anything not signed by this server, or past its expiry, is
// refused with 401 and the matching sentence.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();
const PASSWORD = 'harbour-lights-7';

const MISSING = 'Please sign in to continue.';
const INVALID = 'Your session is no longer valid. Please sign in again.';
const EXPIRED = 'Your session has expired. Please sign in again.';

const b64 = (value) => Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)).toString('base64url');
const sign = (input, key) => createHmac('sha256', key).update(input).digest('base64url');

function forged(token, { header, payload, key, signature }) {
  const [h, p, s] = token.split('.');
  const oldHeader = JSON.parse(Buffer.from(h, 'base64url'));
  const oldPayload = JSON.parse(Buffer.from(p, 'base64url'));
  const nh = header ? b64({ ...oldHeader, ...header }) : h;
  const np = payload ? b64({ ...oldPayload, ...payload }) : p;
  const input = `${nh}.${np}`;
  if (signature !== undefined) return `${input}.${signature}`;
  return `${input}.${key ? sign(input, key) : s}`;
}

function flipPayloadChar(token) {
  const [h, p, s] = token.split('.');
  const i = Math.floor(p.length / 2);
  const swapped = p[i] === 'A' ? 'B' : 'A';
  return `${h}.${p.slice(0, i)}${swapped}${p.slice(i + 1)}.${s}`;
}

const me = (headers) => server.api('GET', '/api/permissions/me', { headers });

describe('bearer tokens', () => {
  let owner;
  let other;
  before(async () => {
    owner = await server.signUpAndVerify('Token Org', uniqueEmail('tok'), PASSWORD);
    other = await server.signUpAndVerify('Other Org', uniqueEmail('tok-other'), PASSWORD);
  });

  it('accept a genuine token', async () => {
    const r = await me({ Authorization: `Bearer ${owner.token}` });
    assert.equal(r.status, 200, r.text);
  });

  it('refuse a request without a token', async () => {
    for (const headers of [{}, { Authorization: 'Bearer ' }, { Authorization: 'Bearer' }, { Authorization: '' }]) {
      const r = await me(headers);
      assert.equal(r.status, 401, `${JSON.stringify(headers)}: ${r.text}`);
      assert.equal(r.json.error, MISSING, JSON.stringify(headers));
    }
  });

  it('refuse tampered and malformed tokens', async () => {
    const cases = [
      ['a flipped payload character', flipPayloadChar(owner.token)],
      ['re-signed with another key', forged(owner.token, { payload: { role: 'owner' }, key: 'not-the-server-key' })],
      ['alg none without signature', forged(owner.token, { header: { alg: 'none' }, signature: '' })],
      ['alg none with the old signature', forged(owner.token, { header: { alg: 'none' } })],
      ['another org_id under the old signature', forged(owner.token, { payload: { org_id: other.org_id } })],
      ['a later exp under the old signature', forged(owner.token, { payload: { exp: 4_102_444_800 } })],
      ['an admin audience under the old signature', forged(owner.token, { payload: { aud: 'tandor-admin' } })],
      ['a missing signature segment', owner.token.split('.').slice(0, 2).join('.')],
      ['a truncated signature', owner.token.slice(0, -4)],
      ['random text', 'not-a-token'],
      ['four segments', `${owner.token}.AAAA`],
    ];
    for (const [name, token] of cases) {
      const r = await me({ Authorization: `Bearer ${token}` });
      assert.equal(r.status, 401, `${name}: ${r.text}`);
      assert.equal(r.json.error, INVALID, name);
    }
  });

  it('carry a millisecond issue instant and an id of their own', async () => {
    const again = await server.login(owner.email, PASSWORD);
    const [a, b] = [owner.token, again.json.token].map((t) => JSON.parse(Buffer.from(t.split('.')[1], 'base64url')));
    for (const claims of [a, b]) {
      assert.ok(Number.isInteger(claims.iat_ms) && Math.floor(claims.iat_ms / 1000) === claims.iat, JSON.stringify(claims));
      assert.match(claims.jti, /^[A-Za-z0-9_-]{22}$/);
    }
    assert.notEqual(a.jti, b.jti);
  });

  it('refuse a token under another scheme', async () => {
    const r = await me({ Authorization: `Basic ${owner.token}` });
    assert.equal(r.status, 401, r.text);
  });

  it('refuse a token whose alg is not a text with 401', async () => {
    for (const alg of [256, ['HS256'], null, { name: 'HS256' }]) {
      const r = await me({ Authorization: `Bearer ${forged(owner.token, { header: { alg } })}` });
      assert.equal(r.status, 401, `${JSON.stringify(alg)}: ${r.text}`);
    }
  });

  // Moves the clock; keep last.
  it('expire 30 days after they are issued', async () => {
    await server.advanceClock(29 * 24 * 3600);
    assert.equal((await me({ Authorization: `Bearer ${owner.token}` })).status, 200, 'valid on day 29');
    await server.advanceClock(2 * 24 * 3600);
    const r = await me({ Authorization: `Bearer ${owner.token}` });
    assert.equal(r.status, 401, r.text);
    assert.equal(r.json.error, EXPIRED);

    const again = await server.login(owner.email, PASSWORD);
    assert.equal(again.status, 200, again.text);
    assert.equal((await me({ Authorization: `Bearer ${again.json.token}` })).status, 200);
  });
});

// Sign-out revokes exactly the token it is called with.
describe('sign-out', () => {
  const signOut = (path, token) => server.api('POST', path, { token });

  it('revokes the desktop token it is called with, and only that one', async () => {
    const owner = await server.signUpAndVerify('Sign-out Org', uniqueEmail('out'), PASSWORD);
    const laptop = await server.login(owner.email, PASSWORD);
    const r = await signOut('/api/auth/sign-out', owner.token);
    assert.equal(r.status, 204, r.text);
    assert.equal(r.text, '');
    for (const path of ['/api/permissions/me', '/api/users']) {
      const refused = await server.api('GET', path, { token: owner.token });
      assert.equal(refused.status, 401, `${path}: ${refused.text}`);
      assert.equal(refused.json.error, INVALID);
    }
    assert.equal((await signOut('/api/auth/sign-out', owner.token)).status, 401, 'a second sign-out is refused too');
    assert.equal((await me({ Authorization: `Bearer ${laptop.json.token}` })).status, 200, 'the other device stays signed in');
    const fresh = await server.login(owner.email, PASSWORD);
    assert.equal((await me({ Authorization: `Bearer ${fresh.json.token}` })).status, 200, 'signing in again works');
  });

  it('needs a signed-in organisation user', async () => {
    assert.equal((await server.api('POST', '/api/auth/sign-out')).status, 401);
    assert.equal((await signOut('/api/auth/sign-out', 'not-a-token')).status, 401);
  });

  it('revokes a staff-side token on the staff side', async () => {
    const owner = await server.signUpAndVerify('Staff Out Org', uniqueEmail('staff-out-owner'), PASSWORD);
    const person = await server.api('POST', '/api/staff', { token: owner.token, body: { full_name: 'Sam Staff' } });
    assert.equal(person.status, 201, person.text);
    const email = uniqueEmail('staff-out');
    const made = await server.api('POST', `/api/staff/${person.json.id}/provision-login`, {
      token: owner.token,
      body: { email, password: PASSWORD, role: 'staff' },
    });
    assert.equal(made.status, 201, made.text);
    const staffLogin = () => server.api('POST', '/api/staff-app/login', { body: { email, password: PASSWORD } });
    const [phone, tablet] = [await staffLogin(), await staffLogin()];
    assert.equal((await signOut('/api/auth/sign-out', phone.json.token)).status, 401, 'the desktop sign-out refuses staff tokens');
    assert.equal((await signOut('/api/staff-app/sign-out', owner.token)).status, 401, 'and the staff one desktop tokens');
    assert.equal((await signOut('/api/staff-app/sign-out', phone.json.token)).status, 204);
    assert.equal((await server.api('GET', '/api/staff-app/me', { token: phone.json.token })).status, 401);
    assert.equal((await server.api('GET', '/api/staff-app/me', { token: tablet.json.token })).status, 200);
  });
});
