// Client records: create, read, update (null clears, omitted keeps), order,
// validation, organisation scoping and the clients.manage permission.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

// A team login of the given role in the owner's organisation, signed in.
const member = (owner, role) => server.addMember(owner, role);

const call = (who, method, path, body) => server.api(method, path, { token: who.token, body });
const list = async (who) => {
  const r = await call(who, 'GET', '/api/clients');
  assert.equal(r.status, 200, r.text);
  return r.json;
};

describe('clients', () => {
  let owner;
  let other;
  before(async () => {
    owner = await server.signUpAndVerify('Clients Org', uniqueEmail('clients'), 'Tandor-pass-2026');
    other = await server.signUpAndVerify('Other Clients Org', uniqueEmail('other'), 'Tandor-pass-2026');
  });

  it('are created with every field, read back one by one and in the list', async () => {
    const r = await call(owner, 'POST', '/api/clients', {
      org_id: owner.org_id,
      full_name: '  Margaret Ellis ',
      email: 'm.ellis@example.com',
      phone: '+1 718 555 0100',
      address: '12 Court Street, Brooklyn, NY 11231',
      notes: 'Prefers morning visits.',
    });
    assert.equal(r.status, 201, r.text);
    assert.match(r.json.id, /^[0-9a-f-]{36}$/);
    assert.deepEqual(r.json, {
      id: r.json.id,
      full_name: 'Margaret Ellis',
      email: 'm.ellis@example.com',
      phone: '+1 718 555 0100',
      address: '12 Court Street, Brooklyn, NY 11231',
      notes: 'Prefers morning visits.',
      active: true,
    });
    const one = await call(owner, 'GET', `/api/clients/${r.json.id}`);
    assert.equal(one.status, 200, one.text);
    assert.deepEqual(one.json, r.json);
    assert.deepEqual((await list(owner)).find((c) => c.id === r.json.id), r.json);
  });

  it('keep every character of free text', async () => {
    const notes = 'Quote " backslash \\ slash / tab \t newline \n bell \u0007 nul-free, é, 日本, 🙂, \u2028';
    const r = await call(owner, 'POST', '/api/clients', { org_id: owner.org_id, full_name: 'Zoë "Zed" O\'Neill', notes });
    assert.equal(r.status, 201, r.text);
    assert.equal(r.json.notes, notes);
    assert.equal(r.json.full_name, 'Zoë "Zed" O\'Neill');
    assert.deepEqual((await list(owner)).find((c) => c.id === r.json.id), r.json);
    assert.deepEqual((await call(owner, 'GET', `/api/clients/${r.json.id}`)).json, r.json);
  });

  it('save names without control characters or line breaks, and refuse a name of nothing else', async () => {
    const r = await call(owner, 'POST', '/api/clients', { full_name: ' Ada\r\n.\r\nLovelace\u0007\u2028 ' });
    assert.equal(r.status, 201, r.text);
    assert.equal(r.json.full_name, 'Ada.Lovelace');
    const renamed = await call(owner, 'PUT', `/api/clients/${r.json.id}`, { full_name: 'Ada\tKing' });
    assert.equal(renamed.json.full_name, 'AdaKing');
    const blank = await call(owner, 'POST', '/api/clients', { full_name: '\r\n\u0000' });
    assert.equal(blank.status, 400, blank.text);
    assert.match(blank.json.error, /^Name /);
  });

  it('leave omitted or empty optional fields null', async () => {
    for (const body of [
      { full_name: 'Sparse One' },
      { full_name: 'Sparse Two', email: '', phone: '  ', address: null, notes: '' },
    ]) {
      const r = await call(owner, 'POST', '/api/clients', { org_id: owner.org_id, ...body });
      assert.equal(r.status, 201, r.text);
      assert.deepEqual(
        { email: r.json.email, phone: r.json.phone, address: r.json.address, notes: r.json.notes, active: r.json.active },
        { email: null, phone: null, address: null, notes: null, active: true },
        JSON.stringify(body),
      );
    }
  });

  it('are listed by name regardless of letter case', async () => {
    const org = await server.signUpAndVerify('Order Org', uniqueEmail('order'), 'Tandor-pass-2026');
    for (const name of ['bob Brown', 'Carol Chen', 'alice Archer', 'Álvaro Zed', 'Alice Archer', 'Bob Adams']) {
      assert.equal((await call(org, 'POST', '/api/clients', { org_id: org.org_id, full_name: name })).status, 201);
    }
    const rows = await list(org);
    const names = rows.map((c) => c.full_name);
    // The two "alice archer" rows tie on the name and fall back to id order.
    const alices = rows.filter((c) => c.full_name.toLowerCase() === 'alice archer').map((c) => c.id);
    assert.deepEqual(alices, [...alices].sort());
    assert.deepEqual(
      names.map((n) => n.toLowerCase()),
      ['alice archer', 'alice archer', 'bob adams', 'bob brown', 'carol chen', 'álvaro zed'],
    );
  });

  it('clear null members, keep omitted ones and ignore unknown ones on update', async () => {
    const created = (
      await call(owner, 'POST', '/api/clients', {
        org_id: owner.org_id,
        full_name: 'Update Me',
        email: 'update.me@example.com',
        phone: '+44 20 7946 0000',
        address: 'Long Lane, London',
        notes: 'Key safe.',
      })
    ).json;
    const path = `/api/clients/${created.id}`;

    // The editor's shape: the loaded record with phone cleared and active off.
    let r = await call(owner, 'PUT', path, { ...created, full_name: ' Updated Name ', phone: null, active: false, extra: 'kept out' });
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ...created, full_name: 'Updated Name', phone: null, active: false });

    // Only notes sent: everything else stays.
    r = await call(owner, 'PUT', path, { notes: 'Moved to evenings.' });
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ...created, full_name: 'Updated Name', phone: null, active: false, notes: 'Moved to evenings.' });

    // Empty texts clear as null does.
    r = await call(owner, 'PUT', path, { email: '', address: '' , active: true });
    assert.equal(r.status, 200, r.text);
    const expected = { ...created, full_name: 'Updated Name', phone: null, email: null, address: null, notes: 'Moved to evenings.' };
    assert.deepEqual(r.json, expected);
    assert.deepEqual((await call(owner, 'GET', path)).json, expected);
    assert.equal('extra' in (await call(owner, 'GET', path)).json, false);
  });

  it('refuse bad input with a sentence and write nothing', async () => {
    const before = await list(owner);
    const target = before[0];
    const cases = [
      ['POST', {}, /^Name /],
      ['POST', { full_name: '   ' }, /^Name /],
      ['POST', { full_name: 42 }, /^Name /],
      ['POST', { full_name: 'x'.repeat(201) }, /^Name /],
      ['POST', { full_name: 'Bad Email', email: 'not-an-email' }, /^Email /],
      ['POST', { full_name: 'Bad Email', email: 'a@b' }, /^Email /],
      ['POST', { full_name: 'Bad Phone', phone: 5550100 }, /^Phone /],
      ['POST', { full_name: 'Bad Active', active: 'yes' }, /active/],
      ['PUT', { full_name: null }, /^Name /],
      ['PUT', { full_name: '' }, /^Name /],
      ['PUT', { email: 'nobody at example.com' }, /^Email /],
      ['PUT', { notes: ['a list'] }, /^Notes /],
      ['PUT', { active: null }, /active/],
      ['PUT', { id: '00000000-0000-4000-8000-000000000000', notes: 'x' }, /id/],
    ];
    for (const [method, body, pattern] of cases) {
      const path = method === 'POST' ? '/api/clients' : `/api/clients/${target.id}`;
      const r = await call(owner, method, path, method === 'POST' ? { org_id: owner.org_id, ...body } : body);
      assert.equal(r.status, 400, `${method} ${JSON.stringify(body)}: ${r.text}`);
      assert.match(r.json.error, pattern, `${method} ${JSON.stringify(body)}`);
    }
    const raw = await server.api('POST', '/api/clients', { token: owner.token, body: '[1,2', raw: true });
    assert.equal(raw.status, 400, raw.text);
    assert.deepEqual(await list(owner), before);
  });

  it("keep to the caller's organisation", async () => {
    const mine = (await list(owner))[0];
    const theirs = (
      await call(other, 'POST', '/api/clients', { org_id: other.org_id, full_name: 'Their Client' })
    ).json;
    assert.equal((await list(owner)).some((c) => c.id === theirs.id), false);
    assert.deepEqual((await list(other)).map((c) => c.id), [theirs.id]);

    for (const [method, body] of [['GET'], ['PUT', { notes: 'taken over' }]]) {
      const r = await call(owner, method, `/api/clients/${theirs.id}`, body);
      assert.equal(r.status, 404, `${method}: ${r.text}`);
    }
    assert.equal((await call(owner, 'GET', '/api/clients/not-an-id')).status, 404);
    assert.deepEqual((await call(other, 'GET', `/api/clients/${theirs.id}`)).json, theirs);

    const claimed = await call(owner, 'POST', '/api/clients', { org_id: other.org_id, full_name: 'Smuggled' });
    assert.equal(claimed.status, 403, claimed.text);
    assert.equal((await list(other)).length, 1);
    assert.equal((await call(other, 'GET', `/api/clients/${mine.id}`)).status, 404);
  });

  it('need clients.manage to change, and only a signed-in user to read', async () => {
    const scheduler = await member(owner, 'scheduler');
    const manager = await member(owner, 'manager');
    const target = (await list(owner))[0];

    assert.equal((await list(scheduler)).length, (await list(owner)).length);
    assert.equal((await call(scheduler, 'GET', `/api/clients/${target.id}`)).status, 200);
    for (const [method, path, body] of [
      ['POST', '/api/clients', { org_id: owner.org_id, full_name: 'By Scheduler' }],
      ['PUT', `/api/clients/${target.id}`, { notes: 'By scheduler' }],
    ]) {
      const r = await call(scheduler, method, path, body);
      assert.equal(r.status, 403, `${method}: ${r.text}`);
      assert.match(r.json.error, /Manage clients/);
    }
    assert.deepEqual((await call(owner, 'GET', `/api/clients/${target.id}`)).json, target);

    const made = await call(manager, 'POST', '/api/clients', { org_id: owner.org_id, full_name: 'By Manager' });
    assert.equal(made.status, 201, made.text);
    assert.equal((await call(manager, 'PUT', `/api/clients/${made.json.id}`, { active: false })).json.active, false);

    // Granting the key to schedulers lets them in.
    const grant = await call(owner, 'PUT', '/api/permissions/roles', { role: 'scheduler', permission: 'clients.manage', granted: true });
    assert.ok(grant.status < 300, grant.text);
    assert.equal((await call(scheduler, 'PUT', `/api/clients/${made.json.id}`, { active: true })).status, 200);

    for (const [method, path] of [['GET', '/api/clients'], ['GET', `/api/clients/${target.id}`], ['POST', '/api/clients'], ['PUT', `/api/clients/${target.id}`]]) {
      const r = await server.api(method, path, { body: method === 'GET' ? undefined : {} });
      assert.equal(r.status, 401, `${method} ${path}`);
    }
  });
});
