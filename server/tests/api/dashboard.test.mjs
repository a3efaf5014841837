// GET and PUT /api/dashboard: each user's own layout, kept as sent; bad
// layouts refused with a sentence and nothing stored; a stored layout that no
// longer reads as one comes back as null, so the client shows its default.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { decodeJwtPayload, useServer } from './harness.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import { dbExec, lit } from './db_access.mjs';

const server = useServer();

const LAYOUT = [
  { i: 'w1', type: 'fin_revenue', x: 0, y: 0, w: 3, h: 3 },
  { i: 'sch_total-1767225600000', type: 'sch_total', x: 9, y: 0, w: 3, h: 3 },
  // A type the client may not know (any more) is kept: the client drops it.
  { i: 'w9', type: 'retired_widget', x: 0, y: 11, w: 12, h: 8 },
];
const put = (c, body) => server.api('PUT', '/api/dashboard', { token: c.token, body });
const entry = (over) => ({ i: 'w1', type: 'sch_total', x: 0, y: 0, w: 3, h: 3, ...over });

describe('dashboard layout', () => {
  let owner;
  let scheduler;
  before(async () => {
    owner = await newOrg(server, 'Board Care');
    scheduler = await owner.member('scheduler');
  });

  it('has no layout until one is saved, then gives back exactly the one saved', async () => {
    assert.deepEqual(ok(await owner.get('/api/dashboard')), { layout: null });
    ok(await put(owner, LAYOUT));
    assert.deepEqual(ok(await owner.get('/api/dashboard')), { layout: LAYOUT });
    ok(await put(owner, [LAYOUT[0]]));
    assert.deepEqual(ok(await owner.get('/api/dashboard')), { layout: [LAYOUT[0]] });
    ok(await put(owner, []));
    assert.deepEqual(ok(await owner.get('/api/dashboard')), { layout: [] });
  });

  it('keeps each user their own layout', async () => {
    ok(await put(owner, LAYOUT));
    assert.deepEqual(ok(await scheduler.get('/api/dashboard')), { layout: null });
    ok(await put(scheduler, [LAYOUT[1]]));
    assert.deepEqual(ok(await scheduler.get('/api/dashboard')).layout, [LAYOUT[1]]);
    assert.deepEqual(ok(await owner.get('/api/dashboard')).layout, LAYOUT);
  });

  it('stores only the placement members', async () => {
    ok(await put(owner, [{ ...LAYOUT[0], minW: 2, static: true, note: 'x'.repeat(50) }]));
    assert.deepEqual(ok(await owner.get('/api/dashboard')).layout, [LAYOUT[0]]);
  });

  // [label, body, part of the sentence]
  const BAD = [
    ['an object', { layout: LAYOUT }, /must be a list/],
    ['a number', 7, /must be a list/],
    ['101 entries', Array.from({ length: 101 }, (_, n) => entry({ i: `w${n}` })), /at most 100/],
    ['an entry that is no object', [entry(), 'w2'], /entry 2 must be an object/],
    ['no i', [{ type: 'sch_total', x: 0, y: 0, w: 3, h: 3 }], /entry 1 needs .* i/],
    ['an empty i', [entry({ i: '' })], /entry 1 needs .* i/],
    ['a numeric i', [entry({ i: 1 })], /entry 1 needs .* i/],
    ['no type', [{ i: 'w1', x: 0, y: 0, w: 3, h: 3 }], /entry 1 needs .* type/],
    ['a type of 101 characters', [entry({ type: 't'.repeat(101) })], /longer than 100/],
    ['a repeated i', [entry(), entry({ x: 3 })], /entry 2 repeats the id w1/],
    ['a negative x', [entry({ x: -1 })], /entry 1 needs x from 0/],
    ['a negative y', [entry({ y: -1 })], /entry 1 needs y from 0/],
    ['a zero width', [entry({ w: 0 })], /entry 1 needs w from 1/],
    ['a zero height', [entry({ h: 0 })], /entry 1 needs h from 1/],
    ['a fractional x', [entry({ x: 1.5 })], /entry 1 needs a whole number x/],
    ['a text y', [entry({ y: '2' })], /entry 1 needs a whole number y/],
    ['a null h', [entry({ h: null })], /entry 1 needs a whole number h/],
    ['a huge width', [entry({ w: 1e9 })], /entry 1 needs w from 1 to 10000/],
  ];
  for (const [label, body, sentence] of BAD) {
    it(`refuses ${label} and keeps the stored layout`, async () => {
      ok(await put(owner, LAYOUT));
      const res = await put(owner, body);
      assert.equal(res.status, 400, res.text);
      assert.match(res.json.error, sentence);
      assert.deepEqual(ok(await owner.get('/api/dashboard')).layout, LAYOUT);
    });
  }

  it('refuses a body that is no JSON', async () => {
    const res = await server.api('PUT', '/api/dashboard', { token: owner.token, raw: true, body: '[{"i":', headers: { 'content-type': 'application/json' } });
    assert.equal(res.status, 400, res.text);
    assert.match(res.json.error, /must be a list/);
  });

  // Stored texts that no longer read as a layout.
  const STORED = [
    ['text that is no JSON', 'not json'],
    ['a JSON object', '{"layout":[]}'],
    ['an entry without a type', '[{"i":"w1","x":0,"y":0,"w":3,"h":3}]'],
  ];
  for (const [label, text] of STORED) {
    it(`answers null for a stored layout holding ${label}`, async () => {
      ok(await put(owner, LAYOUT));
      const userId = decodeJwtPayload(owner.token).sub;
      dbExec(server, `UPDATE dashboard_layouts SET layout = ${lit(text)} WHERE user_id = ${lit(userId)}`);
      assert.deepEqual(ok(await owner.get('/api/dashboard')), { layout: null });
    });
  }
});
