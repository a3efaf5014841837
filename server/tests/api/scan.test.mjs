// The periodic attendance scan: a pass after a long clock jump catches up
// without flagging twice, the staff shift alerts go out once per shift,
// person and type as the test clock moves through a shift, the alert and
// mobile settings that drive them, and two servers on one database acting
// once per pass. Under the test clock the servers run no scan thread: every
// pass here is one the test asks for.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { DB_KIND, TestServer, useServer } from './harness.mjs';
import { addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { iso, serverNow, DAY, HOUR } from './schedule_fixtures.mjs';
import { dbExec, dbRows, lit, sqlValue } from './db_access.mjs';

const MINUTE = 60_000;
const server = useServer();

const scanOn = async (s) => {
  const r = await s.api('POST', '/api/test/attendance-scan', { body: {} });
  assert.equal(r.status, 200, r.text);
  assert.equal(r.json.ran, true, r.text);
  return r.json;
};

// A shift staffed while a draft, then published, so no pass sees it half made.
async function staffedShift(c, startMs, hours, people) {
  const shift = ok(await c.post('/api/shifts', { start_at: iso(startMs), end_at: iso(startMs + hours * HOUR), publish: false }), 201);
  for (const p of people) ok(await c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: p.id }));
  ok(await c.post(`/api/shifts/${shift.id}/publish`, { scope: 'this_only' }));
  return shift;
}

const flagCount = (s, shiftIds) =>
  Number(sqlValue(s, `SELECT COUNT(*) FROM shift_no_shows WHERE shift_id IN (${shiftIds.map(lit).join(', ')})`));

describe('catching up after downtime', () => {
  it('flags each shift that ended during a long clock jump once, and no pass flags it again', async () => {
    const org = await newOrg(server, 'Catch-up Org');
    const now = await serverNow(server);
    const shifts = [];
    for (const hoursAhead of [1, 20, 50, 80]) {
      shifts.push(await staffedShift(org, now + hoursAhead * HOUR, 4, [await addStaff(org, { full_name: `Sleeper ${hoursAhead}` })]));
    }
    await server.advanceClock(5 * 24 * 3600);
    await scanOn(server);
    assert.equal(flagCount(server, shifts.map((s) => s.id)), 4);
    await scanOn(server);
    await server.advanceClock(3600);
    await scanOn(server);
    assert.equal(flagCount(server, shifts.map((s) => s.id)), 4);
    const notices = Number(
      sqlValue(server, `SELECT COUNT(*) FROM notifications WHERE org_id = ${lit(org.orgId)} AND title = 'Missed shift'`),
    );
    assert.equal(notices, 4);
  });
});

describe('staff shift alerts', () => {
  let org;
  let member;
  let worker;
  let shift;
  const alertsOf = () =>
    dbRows(server, `SELECT alert_type FROM shift_alerts_sent WHERE shift_id = ${lit(shift.id)} ORDER BY sent_at, alert_type`).map(
      (r) => r.alert_type,
    );
  const noticesOf = () =>
    dbRows(server, `SELECT title FROM notifications WHERE user_id = ${lit(member.userId)} ORDER BY created_at, title`).map((r) => r.title);

  before(async () => {
    org = await newOrg(server, 'Alert Org');
    // The staff member's mobile login is planted as an office login's account.
    const m = await org.member('office_user');
    member = { ...m, userId: sqlValue(server, `SELECT id FROM users WHERE email = ${lit(m.email)}`) };
    worker = await addStaff(org, { full_name: 'Alert Worker' });
    dbExec(server, `UPDATE staff SET user_id = ${lit(member.userId)} WHERE id = ${lit(worker.id)}`);
    const now = await serverNow(server);
    shift = await staffedShift(org, now + 30 * MINUTE, 2, [worker]);
    // The missed-shift alert is switched off for this organisation.
    const settings = ok(await org.get('/api/settings/notifications'));
    ok(
      await org.put('/api/settings/notifications', {
        settings: settings.map((s) => (s.alert_type === 'missed_shift' ? { ...s, enabled: false } : s)),
      }),
    );
  });

  it('sends each alert once, when its moment has come and while its situation holds', async () => {
    await scanOn(server);
    assert.deepEqual(alertsOf(), []);
    await server.advanceClock(20 * 60); // 10 min before the start: starting soon (15 min)
    await scanOn(server);
    await scanOn(server);
    assert.deepEqual(alertsOf(), ['starting_soon']);
    await server.advanceClock(21 * 60); // 11 min after the start: not clocked in (10 min)
    await scanOn(server);
    assert.deepEqual(alertsOf(), ['starting_soon', 'overdue']);
    await server.advanceClock(60 * 60); // the missed-shift alert is off
    await scanOn(server);
    assert.deepEqual(alertsOf(), ['starting_soon', 'overdue']);
    ok(await org.post('/api/clock-admin/in', { org_id: org.orgId, staff_id: worker.id, shift_id: shift.id }), 201);
    await server.advanceClock(35 * 60); // 4 min before the end: ending soon (15 min)
    await scanOn(server);
    await server.advanceClock(30 * 60); // 16 min after the end, still in: missed clock-out
    await scanOn(server);
    await scanOn(server);
    assert.deepEqual(alertsOf(), ['starting_soon', 'overdue', 'ending_soon', 'missed_clockout']);
    assert.deepEqual(noticesOf(), ['Shift starting soon', 'Not clocked in', 'Shift ending soon', 'Missed clock-out']);
  });

  it('sends nothing to staff without a mobile login', async () => {
    const quiet = await addStaff(org, { full_name: 'No Login' });
    const now = await serverNow(server);
    const other = await staffedShift(org, now + 20 * MINUTE, 1, [quiet]);
    await server.advanceClock(10 * 60);
    await scanOn(server);
    assert.equal(Number(sqlValue(server, `SELECT COUNT(*) FROM shift_alerts_sent WHERE shift_id = ${lit(other.id)}`)), 0);
  });
});

describe('alert and mobile settings', () => {
  let org;
  let clerk;
  before(async () => {
    org = await newOrg(server, 'Settings Scan Org');
    clerk = await org.member('office_user');
  });

  it('answers the five alert types with their defaults, in order, and stores a changed list', async () => {
    const list = ok(await org.get('/api/settings/notifications'));
    assert.deepEqual(list.map((s) => s.alert_type), ['starting_soon', 'overdue', 'missed_shift', 'ending_soon', 'missed_clockout']);
    const changed = list.map((s) => (s.alert_type === 'overdue' ? { ...s, enabled: false, offset_minutes: 1440 } : s));
    assert.deepEqual(ok(await org.put('/api/settings/notifications', { settings: changed })), changed);
    assert.deepEqual(ok(await clerk.get('/api/settings/notifications')), changed);
  });

  const badAlerts = [
    ['an unknown type', [{ alert_type: 'lunch', enabled: true, offset_minutes: 5 }], 'alert_type'],
    ['an offset past a day', [{ alert_type: 'overdue', enabled: true, offset_minutes: 1441 }], 'offset_minutes'],
    ['a negative offset', [{ alert_type: 'overdue', enabled: true, offset_minutes: -1 }], 'offset_minutes'],
    ['a type twice', [{ alert_type: 'overdue', enabled: true, offset_minutes: 1 }, { alert_type: 'overdue', enabled: true, offset_minutes: 2 }], 'overdue'],
  ];
  for (const [name, settings, field] of badAlerts) {
    it(`refuses ${name} and keeps the stored alerts`, async () => {
      const before = ok(await org.get('/api/settings/notifications'));
      refused(await org.put('/api/settings/notifications', { settings }), 400, field);
      assert.deepEqual(ok(await org.get('/api/settings/notifications')), before);
    });
  }

  it('keeps the mobile settings within the fence bounds', async () => {
    const m = ok(await org.get('/api/settings/mobile'));
    assert.deepEqual(m, {
      mobile_clock_enabled: true,
      mobile_availability_enabled: true,
      mobile_time_off_enabled: true,
      geofence_enabled: false,
      geofence_radius_meters: 150,
      early_clock_in_minutes: 30,
    });
    for (const radius of [19, 5001, 150.5]) {
      refused(await org.put('/api/settings/mobile', { ...m, geofence_radius_meters: radius }), 400, 'geofence_radius_meters');
    }
    const saved = ok(await org.put('/api/settings/mobile', { ...m, geofence_enabled: true, geofence_radius_meters: 20 }));
    assert.equal(saved.geofence_radius_meters, 20);
    assert.deepEqual(ok(await org.get('/api/settings/mobile')), saved);
  });

  it('lets only settings managers change them', async () => {
    refused(await clerk.put('/api/settings/mobile', ok(await org.get('/api/settings/mobile'))), 403);
    refused(await clerk.put('/api/settings/notifications', { settings: [] }), 403);
  });
});

describe('two servers on one database', () => {
  // The second server shares the first one's database (its own data directory).
  const second = new TestServer();
  before(async () => {
    second.dataDir = mkdtempSync(path.join(os.tmpdir(), 'tandor-api-second-'));
    second.dbArgs =
      DB_KIND === 'postgres' ? server.dbArgs : ['--database', `sqlite:${path.join(server.dataDir, 'tandor.db')}`];
    await second.startProcess();
    // Both clocks read the same time.
    const gap = Math.round(((await serverNow(server)) - (await serverNow(second))) / 1000);
    await second.advanceClock(Math.max(gap, 0));
  });
  after(() => second.stop());

  it('passes run on both but each flag, notice and alert is written once', async () => {
    const org = await newOrg(server, 'Twin Org');
    const now = await serverNow(server);
    const shifts = [];
    for (let i = 0; i < 6; i += 1) {
      shifts.push(await staffedShift(org, now + (i + 1) * HOUR, 2, [await addStaff(org, { full_name: `Twin ${i}` })]));
    }
    const allFlags = () => Number(sqlValue(server, 'SELECT COUNT(*) FROM shift_no_shows'));
    const flagsBefore = allFlags();
    for (const s of [server, second]) await s.advanceClock(2 * 24 * 3600);
    let reported = 0;
    for (let round = 0; round < 3; round += 1) {
      const results = await Promise.all([scanOn(server), scanOn(second), scanOn(server), scanOn(second)]);
      reported += results.reduce((sum, r) => sum + r.flagged, 0);
    }
    const ids = shifts.map((s) => s.id);
    assert.equal(flagCount(server, ids), 6);
    // Each flag (this organisation's and the others' in the shared database)
    // was written and reported by exactly one pass.
    assert.equal(reported, allFlags() - flagsBefore);
    assert.equal(
      Number(sqlValue(server, `SELECT COUNT(*) FROM notifications WHERE org_id = ${lit(org.orgId)} AND title = 'Missed shift'`)),
      6,
    );
    assert.equal(
      Number(sqlValue(server, `SELECT COUNT(*) FROM audit_log WHERE org_id = ${lit(org.orgId)} AND table_name = 'shift_no_shows'`)),
      6,
    );
  });
});
