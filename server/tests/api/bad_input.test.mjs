// Malformed requests: each is refused with 400 and a sentence naming the field,
// and leaves nothing behind (no account, no mail).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

const reg = (overrides) => ({
  org_name: 'Acme Care',
  full_name: 'Olive Owner',
  email: uniqueEmail('bad'),
  password: 'Tandor-pass-2026',
  ...overrides,
});

describe('bad input', () => {
  it('is refused with 400 naming the field, and registers nothing', async () => {
    const cases = [
      // [name, path, body, raw, text the error must contain]
      ['malformed JSON', '/api/auth/register-org', '{"org_name":', true, /JSON/],
      ['empty body', '/api/auth/register-org', '', true, /JSON|body/],
      ['array body', '/api/auth/register-org', '[1,2]', true, /object/],
      ['string body', '/api/auth/register-org', '"text"', true, /object/],
      ['null body', '/api/auth/register-org', 'null', true, /object/],
      ['missing org_name', '/api/auth/register-org', reg({ org_name: undefined }), false, /Organisation name/],
      ['missing full_name', '/api/auth/register-org', reg({ full_name: undefined }), false, /Name/],
      ['missing email', '/api/auth/register-org', reg({ email: undefined }), false, /Email/],
      ['missing password', '/api/auth/register-org', reg({ password: undefined }), false, /Password/],
      ['numeric email', '/api/auth/register-org', reg({ email: 5 }), false, /Email/],
      ['null org_name', '/api/auth/register-org', reg({ org_name: null }), false, /Organisation name/],
      ['object full_name', '/api/auth/register-org', reg({ full_name: { a: 1 } }), false, /Name/],
      ['numeric password', '/api/auth/register-org', reg({ password: 12345678 }), false, /Password/],
      ['blank org_name', '/api/auth/register-org', reg({ org_name: '   ' }), false, /Organisation name/],
      ['org_name of 201', '/api/auth/register-org', reg({ org_name: 'o'.repeat(201) }), false, /Organisation name/],
      ['email of 255', '/api/auth/register-org', reg({ email: `${'a'.repeat(64)}@${'b'.repeat(186)}.com` }), false, /^Email /],
      ['email without @', '/api/auth/register-org', reg({ email: 'olive.example.com' }), false, /^Email /],
      ['password of 7', '/api/auth/register-org', reg({ password: 'passwor' }), false, /^Password /],
      ['code with a letter', '/api/auth/verify-email', { email: uniqueEmail('c'), code: '12a456' }, false, /code/],
      ['code of 5 digits', '/api/auth/verify-email', { email: uniqueEmail('c'), code: '12345' }, false, /code/],
      ['code as a number', '/api/auth/verify-email', { email: uniqueEmail('c'), code: 123456 }, false, /code/],
      ['verify without email', '/api/auth/verify-email', { code: '123456' }, false, /^Email /],
      ['reset code with a letter', '/api/auth/reset-password', { email: uniqueEmail('c'), code: 'abcdef', new_password: 'secret1' }, false, /code/],
      ['reset without new_password', '/api/auth/reset-password', { email: uniqueEmail('c'), code: '123456' }, false, /^New password /],
      ['sign-in without password', '/api/auth/desktop-login', { email: uniqueEmail('c') }, false, /^Password /],
      ['sign-in with numeric email', '/api/auth/desktop-login', { email: 5, password: 'Tandor-pass-2026' }, false, /^Email /],
      ['resend without email', '/api/auth/resend-verification', {}, false, /^Email /],
      ['invalid UTF-8', '/api/auth/register-org', Buffer.concat([Buffer.from('{"org_name":"'), Buffer.from([0xff, 0xfe]), Buffer.from('","full_name":"x","email":"utf8@example.com","password":"Tandor-pass-2026"}')]), true, /JSON/],
      ['deeply nested JSON', '/api/auth/register-org', '['.repeat(400_000) + ']'.repeat(400_000), true, /object|JSON/],
      ['reset request with array email', '/api/auth/request-password-reset', { email: ['a@b.io'] }, false, /^Email /],
    ];
    for (const [name, path, body, raw, pattern] of cases) {
      const r = await server.api('POST', path, { body, raw });
      assert.equal(r.status, 400, `${name}: ${r.status} ${r.text}`);
      assert.equal(typeof r.json?.error, 'string', `${name}: ${r.text}`);
      assert.match(r.json.error, pattern, name);
      const email = !raw && typeof body.email === 'string' ? body.email : null;
      if (email) assert.equal(server.outbox(email).length, 0, `${name}: no mail`);
    }
  });

  it('leaves the address free after a refused registration', async () => {
    const email = uniqueEmail('later');
    const refused = await server.api('POST', '/api/auth/register-org', { body: reg({ email, password: 'short' }) });
    assert.equal(refused.status, 400);
    // Lengths count characters, not bytes: 200 two-byte characters fit.
    const ok = await server.api('POST', '/api/auth/register-org', { body: reg({ email, org_name: 'é'.repeat(200) }) });
    assert.equal(ok.status, 200, `a 200-character organisation name is allowed: ${ok.text}`);
    const tooLong = await server.api('POST', '/api/auth/register-org', { body: reg({ org_name: 'é'.repeat(201) }) });
    assert.equal(tooLong.status, 400, tooLong.text);
  });

  it('refuses a body over the limit with 413', async () => {
    const body = JSON.stringify(reg({ org_name: 'x'.repeat(2 * 1024 * 1024) }));
    const r = await server.api('POST', '/api/auth/register-org', { body, raw: true });
    assert.equal(r.status, 413, r.text);
    assert.equal(typeof r.json?.error, 'string');
    const alive = await server.api('GET', '/api/app-version?platform=desktop&version=1.0.0');
    assert.equal(alive.status, 200, 'the server keeps serving');
  });

  it('answers unknown paths with 404 and wrong methods with 405, as JSON', async () => {
    const cases = [
      ['GET', '/api/nothing-here', 404],
      ['POST', '/api/auth/nothing-here', 404],
      ['GET', '/api', 404],
      ['GET', '/api/permissions/me/extra', 404],
      ['DELETE', '/api/permissions/me', 405],
      ['GET', '/api/auth/desktop-login', 405],
      ['POST', '/api/settings/timezone', 405],
    ];
    for (const [method, path, status] of cases) {
      const r = await server.api(method, path);
      assert.equal(r.status, status, `${method} ${path}: ${r.text}`);
      assert.match(r.headers.get('content-type') ?? '', /application\/json/, `${method} ${path}`);
      assert.equal(typeof r.json?.error, 'string', `${method} ${path}`);
    }
  });
});
