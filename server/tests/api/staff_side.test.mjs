// The staff side's organisation paths, as a phone calls them: the caller's
// shifts and clocking (order, breaks, the geofence), open shifts and claims,
// swaps through to the office's approval, time off, missed-shift
// explanations, notifications, the app's settings and colleagues; which
// `{org}` values answer 404, and that office and staff tokens stay apart.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok, refused } from './staff_fixtures.mjs';
import { DAY, HOUR, addLocation, addShift, iso, serverNow } from './schedule_fixtures.mjs';
import { dbExec, dbRows, dbSnapshot, lit, sqlValue } from './db_access.mjs';
import { routeAccessTable } from './endpoint_requests.mjs';
import { around, dayAfter, heldShift, staffMember } from './staff_side_fixtures.mjs';

const server = useServer();
const MINUTE = 60_000;
const UNKNOWN_ID = '00000000-0000-4000-8000-000000000000';

const MOBILE_DEFAULTS = {
  mobile_clock_enabled: true,
  mobile_availability_enabled: true,
  mobile_time_off_enabled: true,
  geofence_enabled: false,
  geofence_radius_meters: 150,
};
const setMobile = async (org, change) => ok(await org.put('/api/settings/mobile', { ...MOBILE_DEFAULTS, ...change }));
const setBreaks = async (org, on) =>
  ok(await org.put('/api/settings/work-settings', { weekly_hours_limit: 40, overtime_multiplier: 1.5, breaks_enabled: on }));
const audits = (table, id) =>
  dbRows(server, `SELECT action, actor_name FROM audit_log WHERE table_name = ${lit(table)} AND record_id = ${lit(id)} ORDER BY created_at, id`);
const noticesOf = (userId) =>
  dbRows(server, `SELECT title FROM notifications WHERE user_id = ${lit(userId)} ORDER BY created_at, id`).map((n) => n.title);

describe('tokens', () => {
  let org, sam;
  before(async () => {
    org = await newOrg(server, 'Token Org');
    sam = await staffMember(server, org, 'Sam Tokens');
  });

  it('refuses office tokens on every staff-side path', async () => {
    const paths = routeAccessTable().filter((r) => r.requirement === 'staff');
    assert.ok(paths.length >= 20, 'the table lists the staff-side paths');
    for (const r of paths) {
      const path = r.path.replace('{org}', org.orgId).replace('{id}', UNKNOWN_ID);
      const res = await server.api(r.method, path, { token: org.token, body: r.method === 'GET' ? undefined : {} });
      assert.equal(res.status, 401, `${r.method} ${r.path}: ${res.text}`);
    }
  });

  it('refuses staff tokens on office paths', async () => {
    const now = await serverNow(server);
    const cases = [
      ['GET', `/api/shifts?from=${iso(now)}&to=${iso(now + DAY)}`],
      ['GET', '/api/whos-in'],
      ['POST', '/api/clock-admin/in'],
      ['GET', '/api/swap-requests'],
      ['POST', `/api/swap-requests/${UNKNOWN_ID}/approve`],
      ['GET', '/api/time-off'],
      ['GET', '/api/no-shows'],
      ['GET', '/api/settings/mobile'],
    ];
    for (const [method, path] of cases) {
      const res = await server.api(method, path, { token: sam.token, body: method === 'POST' ? { staff_id: sam.id } : undefined });
      assert.equal(res.status, 401, `${method} ${path}: ${res.text}`);
    }
  });
});

describe('the organisation of a path', () => {
  let org, other, ann, outsider;
  before(async () => {
    org = await newOrg(server, 'Member Org');
    other = await newOrg(server, 'Not Member Org');
    ann = await staffMember(server, org, 'Ann Member');
    outsider = await staffMember(server, other, 'Otto Outsider');
  });

  // Reads and a change, each of which must answer 404 and change nothing.
  const probes = (me) => [
    () => me.get(`/shifts${around(Date.parse('2030-01-01T00:00:00Z'))}`),
    () => me.get('/open-shifts'),
    () => me.get('/settings'),
    () => me.get('/colleagues'),
    () => me.get('/time-off'),
    () => me.post('/clock', { type: 'clock_in' }),
    () => me.post('/time-off', { kind: 'vacation', start_date: '2030-01-01', end_date: '2030-01-01' }),
  ];
  async function expectAllNotFound(me, what) {
    const before = dbSnapshot(server, ['throttle_events']);
    for (const probe of probes(me)) refused(await probe(), 404);
    assert.deepEqual(dbSnapshot(server, ['throttle_events']), before, `${what} changed the database`);
  }

  it("answers 404 for an organisation the caller is not a member of, or an unknown one", async () => {
    ok(await ann.get('/settings'));
    await expectAllNotFound({ ...ann, get: (r) => ann.app.get(outsider.base + r), post: (r, b) => ann.app.post(outsider.base + r, b) }, 'another organisation');
    const unknown = `/api/staff-app/orgs/${UNKNOWN_ID}`;
    await expectAllNotFound({ ...ann, get: (r) => ann.app.get(unknown + r), post: (r, b) => ann.app.post(unknown + r, b) }, 'an unknown organisation');
  });

  it('answers 404 while the organisation is suspended', async () => {
    dbExec(server, `UPDATE organisations SET active = 0 WHERE id = ${lit(org.orgId)}`);
    try {
      await expectAllNotFound(ann, 'a suspended organisation');
    } finally {
      dbExec(server, `UPDATE organisations SET active = 1 WHERE id = ${lit(org.orgId)}`);
    }
    ok(await ann.get('/settings'));
  });

  it('answers 404 once the staff record is deactivated', async () => {
    const bea = await staffMember(server, org, 'Bea Leaving');
    ok(await bea.get('/settings'));
    ok(await org.post(`/api/staff/${bea.id}/deactivate`, {}));
    await expectAllNotFound(bea, 'a deactivated staff record');
  });
});

describe('shifts and clocking', () => {
  let org, cal, dan, now;
  before(async () => {
    org = await newOrg(server, 'Clock Org');
    cal = await staffMember(server, org, 'Cal Clock');
    dan = await staffMember(server, org, 'Dan Other');
    now = await serverNow(server);
  });

  it("lists the caller's own shifts that are not drafts, with location, zone and clock state", async () => {
    const place = await addLocation(org, { name: 'Harbour House', address: '1 Quay', timezone: 'Europe/London', latitude: 51.5, longitude: -0.1 });
    const mine = await heldShift(org, now + 2 * DAY, 4, [cal], { location_id: place.id, notes: 'Keys at desk', break_minutes: 30 });
    const draft = ok(await org.post('/api/shifts', { start_at: iso(now + 2 * DAY), end_at: iso(now + 2 * DAY + HOUR), publish: false }), 201);
    ok(await org.post(`/api/shifts/${draft.id}/assignments`, { staff_id: cal.id }));
    const theirs = await heldShift(org, now + 2 * DAY, 4, [dan]);
    const far = await heldShift(org, now + 20 * DAY, 4, [cal]);

    const list = ok(await cal.get(`/shifts${around(now + 2 * DAY)}`));
    assert.deepEqual(list.map((s) => s.id), [mine.id]);
    assert.deepEqual(list[0], {
      id: mine.id,
      start_at: mine.start_at,
      end_at: mine.end_at,
      timezone: 'Europe/London',
      status: 'published',
      location: { id: place.id, name: 'Harbour House', address: '1 Quay', latitude: 51.5, longitude: -0.1 },
      client_name: null,
      service_type_name: null,
      notes: 'Keys at desk',
      break_minutes: 30,
      clock_state: 'out',
    });
    assert.ok(!ok(await dan.get(`/shifts${around(now + 2 * DAY)}`)).some((s) => s.id === mine.id || s.id === draft.id));
    assert.equal(ok(await dan.get(`/shifts${around(now + 2 * DAY)}`))[0].id, theirs.id);
    assert.equal(ok(await cal.get(`/shifts${around(now + 20 * DAY)}`))[0].id, far.id);
    assert.equal(ok(await cal.get(`/shifts${around(now + 20 * DAY)}`))[0].location, null);
  });

  it('refuses ranges that are missing, reversed or longer than 62 days', async () => {
    for (const query of ['', `?from=${iso(now)}`, `?from=${iso(now)}&to=${iso(now)}`, `?from=${iso(now)}&to=${iso(now + 63 * DAY)}`, '?from=yesterday&to=today']) {
      refused(await cal.get(`/shifts${query}`), 400);
    }
    ok(await cal.get(`/shifts?from=${iso(now)}&to=${iso(now + 62 * DAY)}`));
  });

  it('keeps the order in, breaks, out; refuses anything else with 409 and records each event for the shift', async () => {
    await setBreaks(org, true);
    const eve = await staffMember(server, org, 'Eve Order');
    const shift = await heldShift(org, now - 10 * MINUTE, 4, [eve]);
    const state = async () => ok(await eve.get(`/shifts${around(now)}`)).find((s) => s.id === shift.id).clock_state;
    const steps = [
      ['break_start', 409, 'out', 'You are not clocked in.'],
      ['break_end', 409, 'out', 'You are not clocked in.'],
      ['clock_out', 409, 'out', 'You are not clocked in.'],
      ['clock_in', 201, 'in'],
      ['clock_in', 409, 'in', 'You are already clocked in.'],
      ['break_end', 409, 'in', 'You are not on a break.'],
      ['break_start', 201, 'on_break'],
      ['break_start', 409, 'on_break', 'You are already on a break.'],
      ['clock_out', 409, 'on_break', 'End your break before clocking out.'],
      ['break_end', 201, 'in'],
      ['clock_out', 201, 'out'],
      ['clock_out', 409, 'out', 'You are not clocked in.'],
    ];
    const made = [];
    for (const [type, status, after, sentence] of steps) {
      const res = await eve.post('/clock', { type, device_id: 'phone-1' });
      assert.equal(res.status, status, `${type}: ${res.text}`);
      if (status === 201) {
        assert.equal(res.json.event_type, type);
        assert.equal(res.json.staff_id, eve.id);
        made.push(res.json.id);
      } else {
        assert.equal(res.json.error, sentence, type);
      }
      assert.equal(await state(), after, `state after ${type}`);
      if (type === 'break_start' && status === 201) {
        const row = ok(await org.get('/api/whos-in')).find((r) => r.staff_id === eve.id);
        assert.deepEqual([row.is_clocked_in, row.on_break, row.device_id], [true, true, 'phone-1']);
      }
    }
    const events = ok(await org.get(`/api/shifts/${shift.id}/clock-events`));
    assert.deepEqual(events.map((e) => e.id), made);
    assert.deepEqual(events.map((e) => e.event_type), ['clock_in', 'break_start', 'break_end', 'clock_out']);
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).status, 'completed');
    for (const id of made) assert.deepEqual(audits('clock_events', id), [{ action: 'created', actor_name: 'Eve Order' }]);
  });

  it('attaches a clock-in without a shift to the shift under way, and checks a named shift', async () => {
    const fay = await staffMember(server, org, 'Fay Pick');
    const later = await heldShift(org, now + 20 * MINUTE, 2, [fay]);
    const current = await heldShift(org, now - 30 * MINUTE, 2, [fay]);
    const tomorrow = await heldShift(org, now + DAY, 2, [fay]);
    const notMine = await heldShift(org, now - 30 * MINUTE, 2, [dan]);
    const cancelled = await heldShift(org, now - 30 * MINUTE, 2, [fay]);
    ok(await org.del(`/api/shifts/${cancelled.id}`));

    const cases = [
      [{ shift_id: notMine.id }, 409],
      [{ shift_id: tomorrow.id }, 409],
      [{ shift_id: UNKNOWN_ID }, 404],
      [{ type: 'lunch' }, 400],
      [{ latitude: 10 }, 400],
      [{ latitude: 91, longitude: 0 }, 400],
      [{ latitude: 'north', longitude: 0 }, 400],
    ];
    for (const [body, status] of cases) refused(await fay.post('/clock', { type: 'clock_in', ...body }), status);
    const cancelledIn = await fay.post('/clock', { type: 'clock_in', shift_id: cancelled.id });
    assert.ok([404, 409].includes(cancelledIn.status), cancelledIn.text);

    ok(await fay.post('/clock', { type: 'clock_in' }), 201);
    assert.equal(ok(await org.get(`/api/shifts/${current.id}`)).status, 'in_progress');
    assert.equal(ok(await org.get(`/api/shifts/${later.id}`)).status, 'published');
    refused(await fay.post('/clock', { type: 'clock_out', shift_id: later.id }), 409);
    ok(await fay.post('/clock', { type: 'clock_out', shift_id: current.id }), 201);
    // Then the later shift, inside its early window, by name.
    ok(await fay.post('/clock', { type: 'clock_in', shift_id: later.id }), 201);
    ok(await fay.post('/clock', { type: 'clock_out' }), 201);
    assert.equal(ok(await org.get(`/api/shifts/${later.id}`)).status, 'completed');
  });

  it('refuses breaks while break tracking is off, and clocking while the app may not clock', async () => {
    const gus = await staffMember(server, org, 'Gus Switch');
    await heldShift(org, now - 10 * MINUTE, 2, [gus]);
    await setBreaks(org, false);
    try {
      ok(await gus.post('/clock', { type: 'clock_in' }), 201);
      refused(await gus.post('/clock', { type: 'break_start' }), 403);
      assert.equal(ok(await gus.get('/settings')).breaks_enabled, false);
    } finally {
      await setBreaks(org, true);
    }
    await setMobile(org, { mobile_clock_enabled: false });
    try {
      const before = sqlValue(server, `SELECT COUNT(*) FROM clock_events WHERE staff_id = ${lit(gus.id)}`);
      refused(await gus.post('/clock', { type: 'clock_out' }), 403);
      assert.equal(sqlValue(server, `SELECT COUNT(*) FROM clock_events WHERE staff_id = ${lit(gus.id)}`), before);
      ok(await gus.get(`/shifts${around(now)}`));
    } finally {
      await setMobile(org, {});
    }
    ok(await gus.post('/clock', { type: 'clock_out' }), 201);
  });
});

describe('the early clock-in window', () => {
  let org, now;
  before(async () => {
    org = await newOrg(server, 'Early Org');
    now = await serverNow(server);
  });

  const eventShift = (id) => sqlValue(server, `SELECT shift_id FROM clock_events WHERE id = ${lit(id)}`);
  const earlyMinutes = async () => ok(await org.get('/api/settings/mobile')).early_clock_in_minutes;

  it('takes a clock-in from as many minutes before the start as the settings say', async () => {
    // [shift starts in, window in minutes (null: the default), accepted]
    const cases = [
      [45 * MINUTE, null, false],
      [20 * MINUTE, null, true],
      [45 * MINUTE, 60, true],
      [61 * MINUTE, 60, false],
      [5 * MINUTE, 0, false],
      [0, 0, true],
    ];
    for (const [startsIn, minutes, accepted] of cases) {
      if (minutes !== null) await setMobile(org, { early_clock_in_minutes: minutes });
      const name = `starting in ${startsIn / MINUTE} min, window ${minutes ?? 'default'}`;
      const who = await staffMember(server, org, `Ivy Early ${startsIn / MINUTE} ${minutes}`);
      const shift = await heldShift(org, now + startsIn, 2, [who]);
      const res = await who.post('/clock', { type: 'clock_in', shift_id: shift.id });
      if (accepted) {
        assert.equal(res.status, 201, `${name}: ${res.text}`);
      } else {
        assert.equal(res.status, 409, `${name}: ${res.text}`);
        assert.match(res.json.error, minutes === 0 ? /once the shift starts/ : new RegExp(`from ${minutes ?? 30} minutes before`), name);
      }
    }
    await setMobile(org, { early_clock_in_minutes: 30 });
  });

  it('picks the shift for a clock-in naming none, on the staff side and in the office, by the window', async () => {
    const jon = await staffMember(server, org, 'Jon Unnamed');
    const kim = await staffMember(server, org, 'Kim Office');
    const jonShift = await heldShift(org, now + 45 * MINUTE, 2, [jon]);
    const kimShift = await heldShift(org, now + 45 * MINUTE, 2, [kim]);
    const officeIn = async () => ok(await org.post('/api/clock-admin/in', { staff_id: kim.id }), 201).id;

    // The default 30 minutes: the shift 45 minutes away is not taken.
    assert.equal(eventShift(ok(await jon.post('/clock', { type: 'clock_in' }), 201).id), null);
    assert.equal(eventShift(await officeIn()), null);
    ok(await jon.post('/clock', { type: 'clock_out' }), 201);
    ok(await org.post('/api/clock-admin/out', { staff_id: kim.id }), 201);

    await setMobile(org, { early_clock_in_minutes: 60 });
    try {
      assert.equal(eventShift(ok(await jon.post('/clock', { type: 'clock_in' }), 201).id), jonShift.id);
      assert.equal(eventShift(await officeIn()), kimShift.id);
    } finally {
      await setMobile(org, { early_clock_in_minutes: 30 });
    }
  });

  it('keeps the setting within 0 to 240 minutes, and keeps it when a body leaves it out', async () => {
    assert.equal(await earlyMinutes(), 30);
    await setMobile(org, { early_clock_in_minutes: 60 });
    for (const minutes of [-1, 241, 30.5, '45', null]) {
      const res = await org.put('/api/settings/mobile', { ...MOBILE_DEFAULTS, early_clock_in_minutes: minutes });
      refused(res, 400);
      assert.equal(res.json.error, 'Early clock-in must be a whole number of minutes from 0 to 240.', String(minutes));
    }
    assert.equal(await earlyMinutes(), 60);
    // The settings screen's body without the member changes the rest only.
    const saved = ok(await org.put('/api/settings/mobile', { ...MOBILE_DEFAULTS, geofence_radius_meters: 300 }));
    assert.deepEqual([saved.early_clock_in_minutes, saved.geofence_radius_meters], [60, 300]);
    for (const minutes of [0, 240]) assert.equal((await setMobile(org, { early_clock_in_minutes: minutes })).early_clock_in_minutes, minutes);
    const ivy = await staffMember(server, org, 'Ivy Settings');
    assert.equal(ok(await ivy.get('/settings')).early_clock_in_minutes, 240);
    await setMobile(org, { early_clock_in_minutes: 30 });
  });
});

describe('the geofence', () => {
  let org, now, harbour, plain;
  // About 1.2 km north of Harbour House, and a few metres from it.
  const centre = { latitude: 51.5, longitude: -0.1 };
  const far = { latitude: 51.5108, longitude: -0.1 };
  const near = { latitude: 51.50005, longitude: -0.10005 };
  before(async () => {
    org = await newOrg(server, 'Fence Org');
    now = await serverNow(server);
    harbour = await addLocation(org, { name: 'Harbour House', ...centre });
    plain = await addLocation(org, { name: 'No Pin Site' });
    await setMobile(org, { geofence_enabled: true, geofence_radius_meters: 150 });
    await setBreaks(org, true);
  });

  const positionOf = (eventId) =>
    dbRows(server, `SELECT latitude, longitude FROM clock_events WHERE id = ${lit(eventId)}`)[0];

  it('fences clock-in and clock-out at a location with coordinates, naming the distance and the radius', async () => {
    const hal = await staffMember(server, org, 'Hal Fence');
    await heldShift(org, now - 10 * MINUTE, 3, [hal], { location_id: harbour.id });

    const outside = await hal.post('/clock', { type: 'clock_in', ...far });
    refused(outside, 409);
    assert.equal(outside.json.error, 'You are 1.2 km from Harbour House; clock in within 150 m of it.');
    const blind = await hal.post('/clock', { type: 'clock_in' });
    refused(blind, 400);
    assert.equal(blind.json.error, 'Your location is needed to clock in here.');
    assert.equal(sqlValue(server, `SELECT COUNT(*) FROM clock_events WHERE staff_id = ${lit(hal.id)}`), '0');

    const inside = ok(await hal.post('/clock', { type: 'clock_in', ...near }), 201);
    const stored = positionOf(inside.id);
    assert.ok(Math.abs(stored.latitude - near.latitude) < 1e-9 && Math.abs(stored.longitude - near.longitude) < 1e-9);
    // Breaks are never fenced.
    ok(await hal.post('/clock', { type: 'break_start' }), 201);
    ok(await hal.post('/clock', { type: 'break_end', ...far }), 201);
    const leaving = await hal.post('/clock', { type: 'clock_out', ...far });
    refused(leaving, 409);
    assert.equal(leaving.json.error, 'You are 1.2 km from Harbour House; clock out within 150 m of it.');
    refused(await hal.post('/clock', { type: 'clock_out' }), 400);
    ok(await hal.post('/clock', { type: 'clock_out', ...centre }), 201);
    // The position is not copied into the audit trail.
    assert.ok(!JSON.stringify(dbRows(server, `SELECT new_data FROM audit_log WHERE record_id = ${lit(inside.id)}`)).includes('51.5'));
  });

  it('never fences a location without coordinates, a clock-in tied to no shift, or an organisation that switched it off', async () => {
    const ida = await staffMember(server, org, 'Ida Free');
    await heldShift(org, now - 10 * MINUTE, 1, [ida], { location_id: plain.id });
    ok(await ida.post('/clock', { type: 'clock_in' }), 201);
    ok(await ida.post('/clock', { type: 'clock_out', ...far }), 201);

    const jon = await staffMember(server, org, 'Jon Unrostered');
    const open = ok(await jon.post('/clock', { type: 'clock_in', ...far }), 201);
    assert.deepEqual(dbRows(server, `SELECT shift_id FROM clock_events WHERE id = ${lit(open.id)}`), [{ shift_id: null }]);
    ok(await jon.post('/clock', { type: 'clock_out' }), 201);

    const kim = await staffMember(server, org, 'Kim Off');
    await heldShift(org, now - 10 * MINUTE, 1, [kim], { location_id: harbour.id });
    await setMobile(org, { geofence_enabled: false });
    try {
      ok(await kim.post('/clock', { type: 'clock_in', ...far }), 201);
      assert.equal(ok(await kim.get('/settings')).geofence_enabled, false);
    } finally {
      await setMobile(org, { geofence_enabled: true, geofence_radius_meters: 150 });
    }
  });

  it('follows the radius of the settings', async () => {
    const lou = await staffMember(server, org, 'Lou Radius');
    await heldShift(org, now - 10 * MINUTE, 1, [lou], { location_id: harbour.id });
    await setMobile(org, { geofence_enabled: true, geofence_radius_meters: 2000 });
    try {
      assert.equal(ok(await lou.get('/settings')).geofence_radius_meters, 2000);
      ok(await lou.post('/clock', { type: 'clock_in', ...far }), 201);
    } finally {
      await setMobile(org, { geofence_enabled: true, geofence_radius_meters: 150 });
    }
  });
});

describe('open shifts and claims', () => {
  let org, now, mia, ned;
  before(async () => {
    org = await newOrg(server, 'Claim Org');
    now = await serverNow(server);
    mia = await staffMember(server, org, 'Mia Claimer');
    ned = await staffMember(server, org, 'Ned Claimer');
  });

  it('lists open shifts with the caller’s latest claim, and claims, refuses and withdraws', async () => {
    const open = await addShift(org, now + 3 * DAY, 4, { open_for_pickup: true });
    const closed = await addShift(org, now + 3 * DAY, 4);
    const started = await addShift(org, now - HOUR, 4, { open_for_pickup: true });
    const held = await heldShift(org, now + 4 * DAY, 4, [mia], { open_for_pickup: true });

    const listed = ok(await mia.get('/open-shifts'));
    assert.deepEqual(listed.map((s) => s.id), [open.id]);
    assert.equal(listed[0].my_claim_status, null);
    assert.equal(listed[0].my_claim_id, null);
    assert.equal(listed[0].outside_availability, false);
    assert.equal(listed[0].would_exceed_weekly_limit, false);
    assert.equal(listed[0].clock_state, undefined);
    assert.deepEqual(ok(await ned.get('/open-shifts')).map((s) => s.id).sort(), [open.id, held.id].sort());

    const claim = ok(await mia.post('/claims', { shift_id: open.id, note: 'Happy to' }), 201);
    assert.deepEqual([claim.status, claim.shift_id, claim.note, claim.staff_id], ['pending', open.id, 'Happy to', mia.id]);
    assert.deepEqual(audits('shift_claims', claim.id), [{ action: 'created', actor_name: 'Mia Claimer' }]);
    assert.ok(noticesOf(sqlValue(server, `SELECT id FROM users WHERE email_key = ${lit(org.email)}`)).includes('Open shift claimed'));
    const again = ok(await mia.get('/open-shifts'))[0];
    assert.deepEqual([again.my_claim_status, again.my_claim_id], ['pending', claim.id]);

    for (const [shiftId, what] of [[open.id, 'a second claim'], [closed.id, 'a shift not open'], [started.id, 'a started shift'], [held.id, 'a shift the caller holds']]) {
      const res = await mia.post('/claims', { shift_id: shiftId });
      assert.equal(res.status, 409, `${what}: ${res.text}`);
    }
    refused(await mia.post('/claims', { shift_id: UNKNOWN_ID }), 404);
    refused(await mia.post('/claims', {}), 400);

    refused(await ned.del(`/claims/${claim.id}`), 404);
    assert.equal((await mia.del(`/claims/${claim.id}`)).status, 204);
    refused(await mia.del(`/claims/${claim.id}`), 409);
    const withdrawn = ok(await mia.get('/open-shifts'))[0];
    assert.deepEqual([withdrawn.my_claim_status, withdrawn.my_claim_id], ['cancelled', claim.id]);
    assert.deepEqual(audits('shift_claims', claim.id).map((a) => a.action), ['created', 'cancelled']);
  });

  it('approves at once under the policy’s auto-approve, and the shift leaves the open list', async () => {
    const policy = ok(await org.get('/api/settings/shift-policy'));
    ok(await org.put('/api/settings/shift-policy', { ...policy, open_shift_auto_approve: true }));
    try {
      const shift = await addShift(org, now + 5 * DAY, 4, { open_for_pickup: true });
      const claim = ok(await ned.post('/claims', { shift_id: shift.id }), 201);
      assert.equal(claim.status, 'approved');
      assert.deepEqual(ok(await org.get(`/api/shifts/${shift.id}/assignments`)).map((a) => a.staff_id), [ned.id]);
      assert.ok(!ok(await mia.get('/open-shifts')).some((s) => s.id === shift.id));
      assert.ok(ok(await ned.get(`/shifts${around(now + 5 * DAY)}`)).some((s) => s.id === shift.id));
      assert.ok(noticesOf(ned.userId).includes('Shift claim approved'));
    } finally {
      ok(await org.put('/api/settings/shift-policy', { ...policy, open_shift_auto_approve: false }));
    }
  });
});

describe('shift swaps', () => {
  let org, now, oli, pat, quin;
  before(async () => {
    org = await newOrg(server, 'Swap Org');
    now = await serverNow(server);
    oli = await staffMember(server, org, 'Oli Giver');
    pat = await staffMember(server, org, 'Pat Cover');
    quin = await staffMember(server, org, 'Quin Bystander');
  });

  it('goes from the request through the colleague’s acceptance to the office’s approval', async () => {
    const shift = await heldShift(org, now + 3 * DAY, 6, [oli]);
    refused(await pat.post('/swap-requests', { shift_id: shift.id }), 409);
    const asked = ok(await oli.post('/swap-requests', { shift_id: shift.id, target_staff_id: pat.id, note: 'Wedding' }), 201);
    assert.deepEqual(
      [asked.status, asked.shift_id, asked.requester_staff_id, asked.target_staff_id, asked.note],
      ['pending', shift.id, oli.id, pat.id, 'Wedding'],
    );
    assert.ok(noticesOf(pat.userId).includes('Shift swap request'));
    assert.deepEqual(ok(await pat.get('/swap-requests')).map((s) => s.id), [asked.id]);
    assert.deepEqual(ok(await quin.get('/swap-requests')), []);
    refused(await quin.post(`/swap-requests/${asked.id}/accept`), 404);

    const accepted = ok(await pat.post(`/swap-requests/${asked.id}/accept`));
    assert.equal(accepted.status, 'accepted_by_staff');
    assert.ok(noticesOf(oli.userId).includes('Shift swap accepted'));
    assert.equal(ok(await org.post(`/api/swap-requests/${asked.id}/approve`)).status, 'approved');

    assert.ok(ok(await pat.get(`/shifts${around(now + 3 * DAY)}`)).some((s) => s.id === shift.id));
    assert.ok(!ok(await oli.get(`/shifts${around(now + 3 * DAY)}`)).some((s) => s.id === shift.id));
    assert.deepEqual(audits('swap_requests', asked.id), [
      { action: 'created', actor_name: 'Oli Giver' },
      { action: 'accepted_by_staff', actor_name: 'Pat Cover' },
      { action: 'approved', actor_name: 'Olive Owner' },
    ]);
  });

  it('lets the named colleague decline, anyone take an open request, and the requester withdraw', async () => {
    const first = await heldShift(org, now + 4 * DAY, 4, [oli]);
    const declined = ok(await oli.post('/swap-requests', { shift_id: first.id, target_staff_id: pat.id }), 201);
    assert.equal(ok(await pat.post(`/swap-requests/${declined.id}/decline`)).status, 'declined_by_staff');

    const second = await heldShift(org, now + 5 * DAY, 4, [oli]);
    const open = ok(await oli.post('/swap-requests', { shift_id: second.id }), 201);
    assert.equal(open.target_staff_id, null);
    const taken = ok(await quin.post(`/swap-requests/${open.id}/accept`));
    assert.deepEqual([taken.status, taken.target_staff_id], ['accepted_by_staff', quin.id]);
    refused(await quin.del(`/swap-requests/${open.id}`), 404);
    assert.equal((await oli.del(`/swap-requests/${open.id}`)).status, 204);
    assert.equal(ok(await oli.get('/swap-requests')).find((s) => s.id === open.id).status, 'cancelled');
    refused(await oli.del(`/swap-requests/${open.id}`), 409);

    const started = await heldShift(org, now - HOUR, 4, [oli]);
    refused(await oli.post('/swap-requests', { shift_id: started.id }), 409);
  });
});

describe('time off', () => {
  let org, now, rae, sid;
  before(async () => {
    org = await newOrg(server, 'Leave Org');
    now = await serverNow(server);
    rae = await staffMember(server, org, 'Rae Away');
    sid = await staffMember(server, org, 'Sid Stays');
  });

  it('takes today and later days, refuses past days and overlaps, and withdraws by the rules', async () => {
    refused(await rae.post('/time-off', { kind: 'vacation', start_date: dayAfter(now, -1), end_date: dayAfter(now, 1) }), 400);
    refused(await rae.post('/time-off', { kind: 'holiday', start_date: dayAfter(now, 1), end_date: dayAfter(now, 1) }), 400);
    refused(await rae.post('/time-off', { kind: 'vacation', start_date: dayAfter(now, 3), end_date: dayAfter(now, 2) }), 400);
    const today = ok(await rae.post('/time-off', { kind: 'sick', start_date: dayAfter(now, 0), end_date: dayAfter(now, 0), reason: 'Flu' }), 201);
    assert.deepEqual([today.status, today.kind, today.reason, today.start_date], ['pending', 'sick', 'Flu', dayAfter(now, 0)]);
    assert.deepEqual(audits('time_off_requests', today.id), [{ action: 'created', actor_name: 'Rae Away' }]);

    const trip = ok(await rae.post('/time-off', { kind: 'vacation', start_date: dayAfter(now, 10), end_date: dayAfter(now, 12) }), 201);
    refused(await rae.post('/time-off', { kind: 'personal', start_date: dayAfter(now, 12), end_date: dayAfter(now, 14) }), 409);
    ok(await sid.post('/time-off', { kind: 'personal', start_date: dayAfter(now, 12), end_date: dayAfter(now, 14) }), 201);
    assert.deepEqual(ok(await rae.get('/time-off')).map((r) => r.id), [trip.id, today.id]);

    refused(await sid.del(`/time-off/${trip.id}`), 404);
    assert.equal((await rae.del(`/time-off/${today.id}`)).status, 204);
    refused(await rae.del(`/time-off/${today.id}`), 409);

    // Approved time off takes the person out of open shifts on those days, and
    // may be withdrawn before it starts.
    const onTrip = await addShift(org, Date.parse(`${dayAfter(now, 11)}T09:00:00.000Z`), 4, { open_for_pickup: true });
    assert.ok(ok(await rae.get('/open-shifts')).some((s) => s.id === onTrip.id));
    ok(await org.post(`/api/time-off/${trip.id}/approve`, { manager_note: null }));
    assert.ok(!ok(await rae.get('/open-shifts')).some((s) => s.id === onTrip.id));
    refused(await rae.post('/claims', { shift_id: onTrip.id }), 409);
    assert.ok(ok(await sid.get('/open-shifts')).some((s) => s.id === onTrip.id));
    assert.equal((await rae.del(`/time-off/${trip.id}`)).status, 204);
    assert.equal(ok(await rae.get('/time-off')).find((r) => r.id === trip.id).status, 'cancelled');
    assert.ok(ok(await rae.get('/open-shifts')).some((s) => s.id === onTrip.id));
  });

  it('refuses new requests while the app may not ask for time off, keeping the list', async () => {
    await setMobile(org, { mobile_time_off_enabled: false });
    try {
      refused(await sid.post('/time-off', { kind: 'vacation', start_date: dayAfter(now, 30), end_date: dayAfter(now, 30) }), 403);
      assert.equal(ok(await sid.get('/settings')).mobile_time_off_enabled, false);
      assert.equal(ok(await sid.get('/time-off')).length, 1);
    } finally {
      await setMobile(org, {});
    }
  });
});

describe('missed shifts', () => {
  let org, now, tia, uma;
  before(async () => {
    org = await newOrg(server, 'Missed Org');
    now = await serverNow(server);
    tia = await staffMember(server, org, 'Tia Missed');
    uma = await staffMember(server, org, 'Uma Other');
  });

  it("lists the caller's own flags and takes their explanation, telling the managers", async () => {
    const shift = await heldShift(org, now - 2 * HOUR, 4, [tia, uma]);
    ok(await org.post(`/api/shifts/${shift.id}/no-show`, { staff_id: tia.id }));
    ok(await org.post(`/api/shifts/${shift.id}/no-show`, { staff_id: uma.id }));
    const mine = ok(await tia.get('/missed-shifts'));
    assert.equal(mine.length, 1);
    assert.deepEqual([mine[0].shift_id, mine[0].staff_id, mine[0].staff_responded_at], [shift.id, tia.id, null]);
    const umaFlag = ok(await uma.get('/missed-shifts'))[0].id;

    refused(await tia.post(`/missed-shifts/${umaFlag}/explanation`, { reason_code: 'sick' }), 404);
    refused(await tia.post(`/missed-shifts/${mine[0].id}/explanation`, { reason_code: 'overslept' }), 400);
    refused(await tia.post(`/missed-shifts/${mine[0].id}/explanation`, {}), 400);
    const explained = ok(await tia.post(`/missed-shifts/${mine[0].id}/explanation`, { reason_code: 'transport', reason: 'No trains' }));
    assert.deepEqual([explained.staff_reason_code, explained.staff_reason], ['transport', 'No trains']);
    assert.equal(explained.staff_responded_at, ok(await tia.get('/missed-shifts'))[0].staff_responded_at);
    assert.ok(explained.staff_responded_at);
    const ownerId = sqlValue(server, `SELECT id FROM users WHERE email_key = ${lit(org.email)}`);
    assert.ok(noticesOf(ownerId).includes('Missed shift explained'));
  });
});

describe('notifications, settings and colleagues', () => {
  let org, now, vic, wes;
  before(async () => {
    org = await newOrg(server, 'Notice Org');
    now = await serverNow(server);
    vic = await staffMember(server, org, 'Vic Notified');
    wes = await staffMember(server, org, 'Wes Asker');
  });

  it("lists the account's notifications newest first and marks one read", async () => {
    const first = await heldShift(org, now + 3 * DAY, 2, [wes]);
    const second = await heldShift(org, now + 4 * DAY, 2, [wes]);
    ok(await wes.post('/swap-requests', { shift_id: first.id, target_staff_id: vic.id }), 201);
    await server.advanceClock(1);
    ok(await wes.post('/swap-requests', { shift_id: second.id, target_staff_id: vic.id }), 201);

    const list = ok(await vic.app.get('/api/staff-app/notifications'));
    assert.equal(list.length, 2);
    assert.deepEqual(Object.keys(list[0]).sort(), ['body', 'created_at', 'id', 'org_id', 'read', 'title']);
    assert.ok(list[0].created_at > list[1].created_at, 'newest first');
    assert.deepEqual(list.map((n) => n.read), [false, false]);
    assert.match(list[0].body, /Wes Asker asked you to cover their shift/);

    refused(await wes.app.post(`/api/staff-app/notifications/${list[1].id}/read`), 404);
    refused(await vic.app.post(`/api/staff-app/notifications/${UNKNOWN_ID}/read`), 404);
    assert.equal((await vic.app.post(`/api/staff-app/notifications/${list[1].id}/read`)).status, 204);
    assert.equal((await vic.app.post(`/api/staff-app/notifications/${list[1].id}/read`)).status, 204);
    assert.deepEqual(ok(await vic.app.get('/api/staff-app/notifications')).map((n) => n.read), [false, true]);
    assert.deepEqual(ok(await wes.app.get('/api/staff-app/notifications')), []);
  });

  it('answers the app settings and the active colleagues by name', async () => {
    ok(await org.put('/api/settings/timezone', { timezone: 'Australia/Sydney' }));
    const settings = ok(await vic.get('/settings'));
    assert.deepEqual(settings, {
      timezone: 'Australia/Sydney',
      mobile_clock_enabled: true,
      mobile_time_off_enabled: true,
      geofence_enabled: false,
      geofence_radius_meters: 150,
      early_clock_in_minutes: 30,
      breaks_enabled: false,
    });
    const gone = await staffMember(server, org, 'Abe Gone');
    ok(await org.post(`/api/staff/${gone.id}/deactivate`, {}));
    assert.deepEqual(ok(await vic.get('/colleagues')), [{ staff_id: wes.id, full_name: 'Wes Asker' }]);
    assert.deepEqual(ok(await wes.get('/colleagues')).map((c) => c.full_name), ['Vic Notified']);
  });
});
