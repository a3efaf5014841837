// GET /api/audit-log: the entries the schedule writes, newest first, with
// who made each change and the record before and after; its filters, its cap,
// who may read it, and that another organisation's entries never show.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import { DAY, HOUR, iso, serverNow } from './schedule_fixtures.mjs';
import { dbExec, lit } from './db_access.mjs';

const server = useServer();

const range = (from, to) => `?from=${encodeURIComponent(iso(from))}&to=${encodeURIComponent(iso(to))}`;

describe('audit log', () => {
  let owner;
  let otherShift;
  let shift;
  let staff;
  let started;
  let around;
  before(async () => {
    owner = await newOrg(server, 'Audit Care');
    const other = await newOrg(server, 'Other Audit');
    started = await serverNow(server);
    const start = started + 30 * DAY;
    otherShift = ok(await other.post('/api/shifts', { start_at: iso(start), end_at: iso(start + 8 * HOUR), publish: true }), 201);
    staff = ok(await owner.post('/api/staff', { full_name: 'Ada Audit' }), 201);

    // One change of each kind, a second apart, so their order is known.
    const step = () => server.advanceClock(1);
    shift = ok(await owner.post('/api/shifts', { start_at: iso(start), end_at: iso(start + 8 * HOUR), publish: false }), 201);
    await step();
    ok(await owner.put(`/api/shifts/${shift.id}`, { start_at: iso(start), end_at: iso(start + 9 * HOUR), break_minutes: null, scope: 'this_only' }));
    await step();
    ok(await owner.post(`/api/shifts/${shift.id}/publish`, { scope: 'this_only' }));
    await step();
    ok(await owner.post(`/api/shifts/${shift.id}/assignments`, { staff_id: staff.id }));
    await step();
    const unassigned = await owner.del(`/api/shifts/${shift.id}/assignments/${staff.id}`);
    assert.equal(unassigned.status, 204, unassigned.text);
    await step();
    ok(await server.api('DELETE', `/api/shifts/${shift.id}`, { token: owner.token, body: { scope: 'this_only', reason: 'No longer needed', mode: 'cancel' } }));
    await step();
    // An entry of the service itself (no person), as the claim expiry writes.
    const now = await serverNow(server);
    dbExec(
      server,
      `INSERT INTO audit_log (id, org_id, created_at, actor_user_id, actor_name, action, table_name, record_id, old_data, new_data) ` +
        `VALUES ('system-entry', ${lit(owner.orgId)}, ${now}, NULL, NULL, 'expired', 'shift_claims', 'claim-1', ` +
        `'{"status":"pending"}', '{"status":"expired"}')`,
    );
    around = range(started - HOUR, now + HOUR);
  });

  it('lists one entry per kind of shift change, newest first, with its before and after', async () => {
    const entries = ok(await owner.get(`/api/audit-log${around}&table_name=shifts`));
    assert.deepEqual(entries.map((e) => e.action), ['cancelled', 'staff_unassigned', 'staff_assigned', 'published', 'updated', 'created']);
    for (const e of entries) {
      assert.equal(e.actor_name, 'Olive Owner');
      assert.equal(e.table_name, 'shifts');
      assert.equal(e.record_id, shift.id);
    }
    const by = Object.fromEntries(entries.map((e) => [e.action, e]));
    const nine = iso(Date.parse(shift.start_at) + 9 * HOUR);
    // [action, what old_data holds, what new_data holds]
    const CHANGES = [
      ['created', null, { status: 'draft', end_at: shift.end_at }],
      ['updated', { end_at: shift.end_at }, { end_at: nine }],
      ['published', { status: 'draft' }, { status: 'published' }],
      ['staff_assigned', null, { staff_id: staff.id, staff_name: 'Ada Audit' }],
      ['staff_unassigned', { staff_id: staff.id, staff_name: 'Ada Audit' }, null],
      ['cancelled', { status: 'published' }, { status: 'cancelled', cancellation_reason: 'No longer needed' }],
    ];
    for (const [action, before, after] of CHANGES) {
      const e = by[action];
      for (const [side, expected] of [['old_data', before], ['new_data', after]]) {
        if (expected === null) {
          assert.equal(e[side], null, `${action} ${side}`);
        } else {
          for (const [k, v] of Object.entries(expected)) assert.deepEqual(e[side][k], v, `${action} ${side}.${k}`);
        }
      }
    }
    const times = entries.map((e) => Date.parse(e.created_at));
    assert.deepEqual(times, [...times].sort((a, b) => b - a));
  });

  // [query, expected actions]
  const FILTERS = [
    ['&action=published', ['published']],
    ['&action=staff_assigned&table_name=shifts', ['staff_assigned']],
    ['&action=expired', ['expired']],
    ['&table_name=shift_claims', ['expired']],
    ['&action=published&table_name=series', []],
    ['&action=&table_name=', ['expired', 'cancelled', 'staff_unassigned', 'staff_assigned', 'published', 'updated', 'created']],
  ];
  for (const [q, expected] of FILTERS) {
    it(`filters by ${q}`, async () => {
      const entries = ok(await owner.get(`/api/audit-log${around}${q}`));
      assert.deepEqual(entries.map((e) => e.action), expected);
    });
  }

  it('shows the service itself as no actor', async () => {
    const [e] = ok(await owner.get(`/api/audit-log${around}&table_name=shift_claims`));
    assert.deepEqual(e, {
      id: 'system-entry', created_at: e.created_at, actor_name: null, action: 'expired', table_name: 'shift_claims',
      record_id: 'claim-1', old_data: { status: 'pending' }, new_data: { status: 'expired' },
    });
  });

  it('leaves out entries outside the range', async () => {
    ok(await owner.get(`/api/audit-log${range(started - 2 * HOUR, started - HOUR)}`)).forEach((e) => assert.fail(e.action));
  });

  it('refuses an unknown action or table with a sentence', async () => {
    for (const [q, sentence] of [['&action=exploded', /action must be one of/], ['&table_name=users', /table_name must be one of/], ['&action=Published', /action must be one of/]]) {
      const res = await owner.get(`/api/audit-log${around}${q}`);
      assert.equal(res.status, 400, res.text);
      assert.match(res.json.error, sentence);
    }
  });

  it("never shows another organisation's entries", async () => {
    const entries = ok(await owner.get(`/api/audit-log${around}`));
    assert.ok(entries.every((e) => e.record_id !== otherShift.id));
  });

  it('is read by managers and owners only', async () => {
    ok(await (await owner.member('manager')).get(`/api/audit-log${around}`));
    for (const role of ['scheduler', 'office_user']) {
      const res = await (await owner.member(role)).get(`/api/audit-log${around}`);
      assert.equal(res.status, 403, `${role}: ${res.text}`);
    }
  });

  it('answers at most 5,000 entries, the newest', async () => {
    const org = await newOrg(server, 'Busy Audit');
    const base = Date.parse('2026-06-01T00:00:00.000Z');
    dbExec(
      server,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) ` +
        `INSERT INTO audit_log (id, org_id, created_at, actor_user_id, actor_name, action, table_name, record_id, old_data, new_data) ` +
        `SELECT 'cap-' || i, ${lit(org.orgId)}, ${base} + i * 1000, NULL, NULL, 'updated', 'shifts', 'shift-' || i, NULL, NULL FROM n`,
    );
    const entries = ok(await org.get(`/api/audit-log${range(base, base + DAY)}`));
    assert.equal(entries.length, 5000);
    assert.deepEqual([entries[0].id, entries[4999].id], ['cap-5001', 'cap-2']);
  });
});
