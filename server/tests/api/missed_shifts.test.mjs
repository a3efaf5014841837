// Missed shifts and lateness: which shifts the scan flags around the grace
// period, a late clock-in ruling a flag out, the shift's status as flags come
// and go, the review and removal of flags, the list with its filters, the
// summary, running late, the managers' notices, and refusals.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { addLocation, iso, serverNow, DAY, HOUR } from './schedule_fixtures.mjs';
import { dbRows, lit, sqlValue } from './db_access.mjs';
import { clockEvent } from './review_sql.mjs';

const server = useServer();
const MINUTE = 60_000;

const MISSED_SHIFT_FIELDS = [
  'id', 'shift_id', 'staff_id', 'staff_name', 'start_at', 'end_at', 'timezone', 'client_name', 'location_name',
  'service_type_name', 'flagged_at', 'source', 'staff_responded_at', 'staff_reason_code', 'staff_reason',
  'resolution', 'resolution_note', 'resolved_by_name',
].sort();

describe('missed shifts', () => {
  let org;
  let other;
  let scheduler;
  let clerk;
  let now;
  let place;
  let counter = 0;

  const person = async () => addStaff(org, { full_name: `Worker ${++counter}` });
  // A shift from `startMs` lasting `hours`, staffed with `people` while still
  // a draft and then published (unless `draft`), so no scan pass sees it half
  // made.
  async function staffedShift(c, startMs, hours, people, { draft = false, body = {} } = {}) {
    const shift = ok(
      await c.post('/api/shifts', {
        start_at: iso(startMs),
        end_at: iso(startMs + hours * HOUR),
        publish: false,
        location_id: place?.id,
        ...body,
      }),
      201,
    );
    for (const p of people) ok(await c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: p.id }));
    if (!draft) ok(await c.post(`/api/shifts/${shift.id}/publish`, { scope: 'this_only' }));
    return shift;
  }
  const scan = async () => {
    const r = await server.api('POST', '/api/test/attendance-scan', { body: {} });
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.ran, true, r.text);
    return r.json;
  };
  const flagsOf = (shiftId) =>
    dbRows(server, `SELECT staff_id, resolution FROM shift_no_shows WHERE shift_id = ${lit(shiftId)} ORDER BY staff_id`);
  const statusOf = async (shiftId) => ok(await org.get(`/api/shifts/${shiftId}`)).status;
  const list = async (query = '') => ok(await org.get(`/api/no-shows${query}`));
  const rowOf = async (shiftId, staffId) =>
    (await list('?resolution=all')).find((r) => r.shift_id === shiftId && r.staff_id === staffId);

  before(async () => {
    org = await newOrg(server, 'Missed Org');
    other = await newOrg(server, 'Other Missed Org');
    scheduler = await org.member('scheduler');
    clerk = await org.member('office_user');
    now = await serverNow(server);
    place = await addLocation(org, { name: 'Quay Street', timezone: 'Europe/London' });
  });

  describe('which shifts the scan flags', () => {
    // Each case is one person on an 8-hour shift that ended `endedMinutesAgo`
    // ago (default grace: 15 minutes), with the clock events given (minutes
    // after the shift's start).
    const cases = [
      { name: 'ended within the grace period', ended: 14, events: [], flagged: false },
      { name: 'ended past the grace period', ended: 16, events: [], flagged: true },
      { name: 'clocked in two hours late', ended: 30, events: [['clock_in', 120]], flagged: false },
      { name: 'clocked in after the end', ended: 60, events: [['clock_in', 8 * 60 + 10]], flagged: false },
      { name: 'only a break recorded', ended: 60, events: [['break_start', 60]], flagged: false },
      { name: 'ended eight days ago', ended: 8 * 24 * 60, events: [], flagged: false },
      { name: 'ended six days ago', ended: 6 * 24 * 60, events: [], flagged: true },
      { name: 'a draft', ended: 60, events: [], draft: true, flagged: false },
    ];
    const made = [];
    before(async () => {
      for (const c of cases) {
        const worker = await person();
        const start = now - c.ended * MINUTE - 8 * HOUR;
        const shift = await staffedShift(org, start, 8, [worker], { draft: c.draft });
        for (const [type, after] of c.events) clockEvent(server, org.orgId, shift.id, worker.id, { type, at: start + after * MINUTE });
        made.push({ ...c, shift, worker });
      }
      await scan();
    });
    for (const [i, c] of cases.entries()) {
      it(`${c.flagged ? 'flags' : 'does not flag'} a shift ${c.name}`, async () => {
        const { shift, worker } = made[i];
        assert.deepEqual(flagsOf(shift.id).map((f) => f.staff_id), c.flagged ? [worker.id] : []);
        if (c.flagged) assert.equal(await statusOf(shift.id), 'missed');
      });
    }

    it('flags the shift inside the grace period once the grace has passed, and never twice', async () => {
      const { shift, worker } = made[0];
      await server.advanceClock(120);
      await scan();
      assert.deepEqual(flagsOf(shift.id).map((f) => f.staff_id), [worker.id]);
      await scan();
      assert.equal(flagsOf(shift.id).length, 1);
      now = await serverNow(server);
    });

    it('writes the MissedShift members, marks the service as the source, and tells the managers', async () => {
      const { shift, worker } = made[1];
      const row = await rowOf(shift.id, worker.id);
      assert.deepEqual(Object.keys(row).sort(), MISSED_SHIFT_FIELDS);
      assert.equal(row.source, 'auto');
      assert.equal(row.resolution, 'pending');
      assert.equal(row.timezone, 'Europe/London');
      assert.equal(row.location_name, 'Quay Street');
      assert.equal(row.staff_responded_at, null);
      const notices = dbRows(
        server,
        `SELECT n.title, n.body, u.role FROM notifications n JOIN users u ON u.id = n.user_id ` +
          `WHERE n.org_id = ${lit(org.orgId)} AND n.body LIKE ${lit(`${worker.full_name} %`)}`,
      );
      assert.deepEqual(notices.map((n) => [n.title, n.role]), [['Missed shift', 'owner']]);
    });
  });

  describe('per person and per shift', () => {
    it('flags only the person who did not clock in; the shift is not missed', async () => {
      const [came, absent] = [await person(), await person()];
      const start = now - 9 * HOUR;
      const shift = await staffedShift(org, start, 8, [came, absent]);
      clockEvent(server, org.orgId, shift.id, came.id, { type: 'clock_in', at: start });
      clockEvent(server, org.orgId, shift.id, came.id, { type: 'clock_out', at: start + 8 * HOUR });
      await scan();
      assert.deepEqual(flagsOf(shift.id).map((f) => f.staff_id), [absent.id]);
      assert.equal(await statusOf(shift.id), 'completed');
    });

    it('flags everyone and marks the shift missed when nobody clocked in', async () => {
      const people = [await person(), await person()];
      const shift = await staffedShift(org, now - 9 * HOUR, 8, people);
      await scan();
      assert.equal(flagsOf(shift.id).length, 2);
      assert.equal(await statusOf(shift.id), 'missed');
    });

    it('leaves flagging to people when the policy turns it off', async () => {
      const policy = ok(await org.get('/api/settings/shift-policy'));
      ok(await org.put('/api/settings/shift-policy', { ...policy, no_show_auto_flag: false }));
      const shift = await staffedShift(org, now - 9 * HOUR, 8, [await person()]);
      await scan();
      ok(await org.put('/api/settings/shift-policy', policy));
      await scan();
      assert.deepEqual(flagsOf(shift.id), []);
      assert.equal(await statusOf(shift.id), 'published');
    });
  });

  describe('a late clock-in', () => {
    it('rules out a flag the scan raised, whatever its review, and the shift is under way', async () => {
      const worker = await person();
      const shift = await staffedShift(org, now - 9 * HOUR, 8, [worker]);
      await scan();
      const row = await rowOf(shift.id, worker.id);
      ok(await org.post(`/api/no-shows/${row.id}/resolve`, { resolution: 'unexcused' }));
      ok(await org.post('/api/clock-admin/in', { org_id: org.orgId, staff_id: worker.id, shift_id: shift.id }), 201);
      assert.deepEqual(flagsOf(shift.id), []);
      assert.equal(await statusOf(shift.id), 'in_progress');
      const audit = dbRows(server, `SELECT action, old_data FROM audit_log WHERE record_id = ${lit(row.id)} AND action = 'deleted'`);
      assert.equal(audit.length, 1);
      assert.equal(JSON.parse(audit[0].old_data).resolution, 'unexcused');
    });

    it('rules out a flag marked by hand during the shift, and the person is no longer late', async () => {
      const worker = await person();
      const shift = await staffedShift(org, now - HOUR, 8, [worker]);
      ok(await org.post(`/api/shifts/${shift.id}/no-show`, { staff_id: worker.id }));
      const row = await rowOf(shift.id, worker.id);
      assert.equal(row.source, 'manual');
      assert.equal(await statusOf(shift.id), 'missed');
      ok(await org.post('/api/clock-admin/in', { org_id: org.orgId, staff_id: worker.id, shift_id: shift.id }), 201);
      assert.equal(await rowOf(shift.id, worker.id), undefined);
      assert.equal(await statusOf(shift.id), 'in_progress');
      ok(await org.post('/api/clock-admin/out', { org_id: org.orgId, staff_id: worker.id, shift_id: shift.id }), 201);
    });
  });

  describe('reviews and removal', () => {
    let shift;
    let worker;
    let flag;
    before(async () => {
      worker = await person();
      shift = await staffedShift(org, now - 10 * HOUR, 8, [worker]);
      await scan();
      flag = await rowOf(shift.id, worker.id);
    });

    it('records an outcome with a trimmed note and the reviewer; worked puts the shift back to completed', async () => {
      const reply = ok(await scheduler.post(`/api/no-shows/${flag.id}/resolve`, { resolution: 'worked', note: '  Phone died  ' }));
      assert.equal(reply.resolution, 'worked');
      assert.equal(reply.resolution_note, 'Phone died');
      assert.equal(reply.resolved_by_name, 'Mo scheduler');
      assert.equal(await statusOf(shift.id), 'completed');
    });

    it('changes the outcome later; without a worked review the shift is missed again', async () => {
      const reply = ok(await org.post(`/api/no-shows/${flag.id}/resolve`, { resolution: 'excused' }));
      assert.equal(reply.resolution, 'excused');
      assert.equal(reply.resolution_note, null);
      assert.equal(await statusOf(shift.id), 'missed');
    });

    it('filters the list by resolution and by the shifts\' start', async () => {
      assert.ok((await list('?resolution=excused')).some((r) => r.id === flag.id));
      assert.ok(!(await list('?resolution=pending')).some((r) => r.id === flag.id));
    });

    it('counts pending flags and the outcomes of the last 90 days', async () => {
      const summary = ok(await org.get('/api/no-shows/summary'));
      assert.deepEqual(Object.keys(summary).sort(), ['excused', 'pending', 'unexcused', 'worked']);
      assert.ok(summary.excused >= 1);
      assert.equal(
        summary.pending,
        Number(sqlValue(server, `SELECT COUNT(*) FROM shift_no_shows WHERE org_id = ${lit(org.orgId)} AND resolution = 'pending'`)),
      );
    });

    it('removes a flag: the shift is published again and later passes do not raise it again', async () => {
      ok(await org.del(`/api/no-shows/${flag.id}`));
      assert.equal(await statusOf(shift.id), 'published');
      await server.advanceClock(3600);
      await scan();
      assert.deepEqual(flagsOf(shift.id), []);
      now = await serverNow(server);
    });
  });

  describe('the list', () => {
    it('keeps every resolution without a filter or with all, and bounds the shifts\' start with from and to', async () => {
      const worker = await person();
      const start = now - 2 * DAY;
      const shift = await staffedShift(org, start, 8, [worker]);
      await scan();
      const id = (await rowOf(shift.id, worker.id)).id;
      assert.ok((await list()).some((r) => r.id === id));
      assert.ok((await list('?resolution=all')).some((r) => r.id === id));
      const inside = `?from=${encodeURIComponent(iso(start - HOUR))}&to=${encodeURIComponent(iso(start + HOUR))}`;
      assert.deepEqual((await list(inside)).map((r) => r.id), [id]);
      const after = `?from=${encodeURIComponent(iso(start + HOUR))}`;
      assert.ok(!(await list(after)).some((r) => r.id === id));
    });
  });

  describe('running late', () => {
    it('lists people past the late threshold on a started shift until they clock in', async () => {
      const [late, early, fresh] = [await person(), await person(), await person()];
      const shift = await staffedShift(org, now - 11 * MINUTE, 4, [late, early]);
      const justStarted = await staffedShift(org, now - 9 * MINUTE, 4, [fresh]);
      clockEvent(server, org.orgId, shift.id, early.id, { type: 'clock_in', at: now - 11 * MINUTE });
      const rows = ok(await clerk.get('/api/attendance/late'));
      const mine = rows.filter((r) => [shift.id, justStarted.id].includes(r.shift_id));
      assert.deepEqual(mine, [
        { shift_id: shift.id, staff_id: late.id, staff_name: late.full_name, minutes_late: 11, location_name: 'Quay Street', client_name: null },
      ]);
      ok(await org.post('/api/clock-admin/in', { org_id: org.orgId, staff_id: late.id, shift_id: shift.id }), 201);
      const after = ok(await clerk.get('/api/attendance/late'));
      assert.ok(!after.some((r) => r.staff_id === late.id));
      assert.equal(Number(sqlValue(server, `SELECT COUNT(*) FROM shift_no_shows WHERE shift_id = ${lit(shift.id)}`)), 0);
    });
  });

  describe('bad input and refusals', () => {
    let flag;
    before(async () => {
      const worker = await person();
      const shift = await staffedShift(org, now - 3 * DAY, 8, [worker]);
      await scan();
      flag = await rowOf(shift.id, worker.id);
    });
    const untouched = () => sqlValue(server, `SELECT resolution || '|' || COALESCE(resolution_note, '') FROM shift_no_shows WHERE id = ${lit(flag.id)}`);

    const bad = [
      ['an unknown outcome', { resolution: 'forgiven' }, 'resolution'],
      ['pending as an outcome', { resolution: 'pending' }, 'resolution'],
      ['no outcome', { note: 'x' }, 'resolution'],
      ['a note that is not text', { resolution: 'excused', note: 5 }, 'note'],
      ['a note too long', { resolution: 'excused', note: 'x'.repeat(1001) }, 'note'],
    ];
    for (const [name, body, field] of bad) {
      it(`refuses ${name} with 400 and writes nothing`, async () => {
        const before = untouched();
        refused(await org.post(`/api/no-shows/${flag.id}/resolve`, body), 400, field);
        assert.equal(untouched(), before);
      });
    }

    it('refuses an unknown resolution filter and bad instants', async () => {
      refused(await org.get('/api/no-shows?resolution=late'), 400, 'resolution');
      refused(await org.get('/api/no-shows?from=yesterday'), 400, 'from');
    });

    it('refuses reviews and removal without shifts.edit, but lets any office user read', async () => {
      refused(await clerk.post(`/api/no-shows/${flag.id}/resolve`, { resolution: 'excused' }), 403);
      refused(await clerk.del(`/api/no-shows/${flag.id}`), 403);
      ok(await clerk.get('/api/no-shows'));
      ok(await clerk.get('/api/no-shows/summary'));
      assert.equal(untouched(), 'pending|');
    });

    it('reads another organisation\'s flag as not found and leaves it', async () => {
      refused(await other.post(`/api/no-shows/${flag.id}/resolve`, { resolution: 'excused' }), 404);
      refused(await other.del(`/api/no-shows/${flag.id}`), 404);
      assert.ok(!(ok(await other.get('/api/no-shows?resolution=all'))).some((r) => r.id === flag.id));
      assert.equal(untouched(), 'pending|');
    });
  });
});
