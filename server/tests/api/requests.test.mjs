// The office side of requests: lists, approvals and refusals of open-shift
// claims, shift swaps and time off. Staff make requests from their phones;
// here their rows are planted in the database (request_rows.mjs) and decided
// through the office API.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { TestServer } from './harness.mjs';
import { dbRows, lit, sqlValue } from './db_access.mjs';
import { assign } from './review_sql.mjs';
import { DAY, HOUR, addLocation, addShift, serverNow } from './schedule_fixtures.mjs';
import { PASSWORD, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { plantClaim, plantSwap, plantTimeOff, utcDate } from './request_rows.mjs';

const server = new TestServer();
before(() => server.start());
after(() => server.stop());

let counter = 0;
// A staff member with a staff-side login, so notifications reach them.
async function person(org, label = 'Person') {
  const staff = await addStaff(org, { full_name: `${label} ${++counter}` });
  ok(await org.post(`/api/staff/${staff.id}/provision-login`, {
    email: `req.${process.pid}.${counter}@example.com`, password: PASSWORD, role: 'staff',
  }), 201);
  staff.user_id = sqlValue(server, `SELECT user_id FROM staff WHERE id = ${lit(staff.id)}`);
  return staff;
}

const notices = (userId) =>
  dbRows(server, `SELECT title, body FROM notifications WHERE user_id = ${lit(userId)} ORDER BY created_at, id`);
const claimStatus = (id) => sqlValue(server, `SELECT status FROM shift_claims WHERE id = ${lit(id)}`);
const assigned = async (org, shiftId) => ok(await org.get(`/api/shifts/${shiftId}/assignments`)).map((a) => a.staff_id).sort();
const audits = (table, id) =>
  dbRows(server, `SELECT action, actor_name FROM audit_log WHERE table_name = ${lit(table)} AND record_id = ${lit(id)} ORDER BY created_at, id`);
// Every row that a refused request could have touched.
const requestState = () =>
  ['shift_claims', 'swap_requests', 'time_off_requests', 'shift_assignments', 'notifications', 'audit_log', 'shifts']
    .map((t) => dbRows(server, `SELECT * FROM ${t} ORDER BY id`));

describe('open-shift claims', () => {
  let org, now;
  before(async () => {
    org = await newOrg(server, 'Claims Org');
    now = await serverNow(server);
  });

  it('approving one claim assigns the claimant, closes pickup and declines the others with a notice', async () => {
    const shift = await addShift(org, now + 3 * DAY, 8, { open_for_pickup: true });
    const [ada, ben, cy] = [await person(org, 'Ada'), await person(org, 'Ben'), await person(org, 'Cy')];
    const a = plantClaim(server, org.orgId, { shiftId: shift.id, staffId: ada.id, note: 'I can do it', createdAt: now - 3000 });
    const b = plantClaim(server, org.orgId, { shiftId: shift.id, staffId: ben.id, createdAt: now - 2000 });
    const c = plantClaim(server, org.orgId, { shiftId: shift.id, staffId: cy.id, status: 'cancelled', createdAt: now - 1000 });

    const pending = ok(await org.get('/api/claims?status=pending')).filter((r) => r.shift_id === shift.id);
    assert.deepEqual(pending.map((r) => r.id), [b, a], 'newest first, pending only');
    assert.equal(pending[1].note, 'I can do it');
    assert.equal(pending[1].staff_name, ada.full_name);
    assert.equal(pending[1].start_at, shift.start_at);
    assert.equal(pending[1].timezone, 'UTC');

    const reply = ok(await org.post(`/api/claims/${a}/approve`));
    assert.equal(reply.status, 'approved');
    assert.deepEqual(await assigned(org, shift.id), [ada.id]);
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).open_for_pickup, false);
    assert.deepEqual([claimStatus(a), claimStatus(b), claimStatus(c)], ['approved', 'declined', 'cancelled']);
    assert.deepEqual(notices(ada.user_id).map((n) => n.title), ['Shift claim approved']);
    assert.deepEqual(notices(ben.user_id).map((n) => n.title), ['Shift claim declined']);
    assert.deepEqual(notices(cy.user_id), []);
    assert.deepEqual(audits('shift_claims', a).map((e) => e.action), ['approved']);
    assert.deepEqual(audits('shift_claims', b).map((e) => e.action), ['declined']);
    assert.ok(audits('shifts', shift.id).some((e) => e.action === 'staff_assigned' && e.actor_name === 'Olive Owner'));
  });

  it('declines a claim and tells its staff', async () => {
    const shift = await addShift(org, now + 3 * DAY, 4, { open_for_pickup: true });
    const dee = await person(org, 'Dee');
    const id = plantClaim(server, org.orgId, { shiftId: shift.id, staffId: dee.id });
    assert.equal(ok(await org.post(`/api/claims/${id}/decline`)).status, 'declined');
    assert.deepEqual(await assigned(org, shift.id), []);
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).open_for_pickup, true);
    assert.deepEqual(notices(dee.user_id).map((n) => n.title), ['Shift claim declined']);
  });

  it('refuses decisions that the claim or its shift no longer allow, writing nothing', async () => {
    const eve = await person(org, 'Eve');
    const open = await addShift(org, now + 4 * DAY, 4, { open_for_pickup: true });
    const started = await addShift(org, now - HOUR, 4, { open_for_pickup: true });
    const cancelled = await addShift(org, now + 4 * DAY, 4, { open_for_pickup: true });
    const onCancelled = plantClaim(server, org.orgId, { shiftId: cancelled.id, staffId: eve.id });
    ok(await org.del(`/api/shifts/${cancelled.id}`));  // voids the pending claim
    const cases = [
      ['a claim already declined', `/api/claims/${plantClaim(server, org.orgId, { shiftId: open.id, staffId: eve.id, status: 'declined' })}/approve`, 409],
      ['a claim on a started shift', `/api/claims/${plantClaim(server, org.orgId, { shiftId: started.id, staffId: eve.id })}/approve`, 409],
      ['a claim voided by cancelling its shift', `/api/claims/${onCancelled}/approve`, 409],
      ['an unknown claim', '/api/claims/00000000-0000-4000-8000-000000000000/approve', 404],
      ['an unknown claim (decline)', '/api/claims/not-an-id/decline', 404],
    ];
    for (const [name, path, status] of cases) {
      const before = requestState();
      const res = await org.post(path);
      refused(res, status);
      assert.deepEqual(requestState(), before, `${name} changed the database`);
    }
  });

  it('flags claims outside availability (in the organisation zone) and past the weekly limit, without blocking', async () => {
    ok(await org.put('/api/settings/timezone', { timezone: 'America/New_York' }));
    ok(await org.put('/api/settings/work-settings', { weekly_hours_limit: 10, overtime_multiplier: 1.5, breaks_enabled: false }));
    try {
      const tokyo = await addLocation(org, { name: 'Tokyo Site', timezone: 'Asia/Tokyo' });
      // A Wednesday 14:00-18:00 in New York (Thursday morning in Tokyo), well ahead.
      const start = Date.parse('2030-01-02T19:00:00.000Z');
      const shift = await addShift(org, start, 4, { open_for_pickup: true, location_id: tokyo.id });
      const free = await person(org, 'Free');       // no availability: not flagged
      const fits = await person(org, 'Fits');       // Wednesday 09:00-18:00 covers it in New York
      const wrong = await person(org, 'Wrong');     // Thursday only: covers it in Tokyo, not New York
      const busy = await person(org, 'Busy');       // 8 h already that week: 8 + 4 > 10
      const window = (staffId, day, from, to) =>
        sqlValue(server, `INSERT INTO staff_availability (staff_id, day_of_week, start_time, end_time) VALUES (${lit(staffId)}, ${day}, ${lit(from)}, ${lit(to)})`);
      window(fits.id, 2, '09:00:00', '18:00:00');
      window(wrong.id, 3, '00:00:00', '23:59:00');
      const other = await addShift(org, start - DAY, 8);
      assign(server, org.orgId, other.id, busy.id);
      const ids = Object.fromEntries(
        [free, fits, wrong, busy].map((p) => [p.full_name.split(' ')[0], plantClaim(server, org.orgId, { shiftId: shift.id, staffId: p.id })]),
      );
      const rows = Object.fromEntries(ok(await org.get('/api/claims')).filter((r) => r.shift_id === shift.id).map((r) => [r.id, r]));
      const flags = (name) => [rows[ids[name]].outside_availability, rows[ids[name]].would_exceed_weekly_limit];
      assert.deepEqual(flags('Free'), [false, false]);
      assert.deepEqual(flags('Fits'), [false, false]);
      assert.deepEqual(flags('Wrong'), [true, false]);
      assert.deepEqual(flags('Busy'), [false, true]);
      assert.equal(rows[ids.Busy].timezone, 'Asia/Tokyo');
      // Advisory: a flagged claim is still approved.
      assert.equal(ok(await org.post(`/api/claims/${ids.Busy}/approve`)).status, 'approved');
    } finally {
      ok(await org.put('/api/settings/timezone', { timezone: 'UTC' }));
      ok(await org.put('/api/settings/work-settings', { weekly_hours_limit: 40, overtime_multiplier: 1.5, breaks_enabled: false }));
    }
  });

  it('refuses an unknown status word', async () => {
    for (const path of ['/api/claims?status=open', '/api/swap-requests?status=Pending', '/api/time-off?status=done']) {
      refused(await org.get(path), 400);
    }
  });
});

describe('shift swaps', () => {
  let org, now;
  before(async () => {
    org = await newOrg(server, 'Swaps Org');
    now = await serverNow(server);
  });

  async function heldShift(holder, days = 3) {
    const shift = await addShift(org, now + days * DAY, 8);
    ok(await org.post(`/api/shifts/${shift.id}/assignments`, { staff_id: holder.id }));
    return shift;
  }

  it('approving moves the shift from the requester to the covering colleague', async () => {
    const [req, cover] = [await person(org, 'Requester'), await person(org, 'Cover')];
    const shift = await heldShift(req);
    const id = plantSwap(server, org.orgId, { shiftId: shift.id, requesterId: req.id, targetId: cover.id, status: 'accepted_by_staff', note: 'Wedding' });
    const row = ok(await org.get('/api/swap-requests')).find((r) => r.id === id);
    assert.equal(row.requester_name, req.full_name);
    assert.equal(row.target_name, cover.full_name);
    assert.equal(row.shift_start_at, shift.start_at);
    assert.equal(row.shift_end_at, shift.end_at);
    assert.equal(row.note, 'Wedding');
    assert.equal(row.status, 'accepted_by_staff');

    assert.equal(ok(await org.post(`/api/swap-requests/${id}/approve`)).status, 'approved');
    assert.deepEqual(await assigned(org, shift.id), [cover.id]);
    assert.deepEqual(notices(req.user_id).map((n) => n.title), ['Shift swap approved']);
    assert.deepEqual(notices(cover.user_id).map((n) => n.title), ['Shift swap approved']);
    // Creation, the first assignment, then the move (both in one instant).
    assert.deepEqual(audits('shifts', shift.id).map((e) => e.action).sort(), ['created', 'staff_assigned', 'staff_assigned', 'staff_unassigned']);
    refused(await org.post(`/api/swap-requests/${id}/reject`), 409);
  });

  it('rejecting leaves the shift where it was and tells both', async () => {
    const [req, cover] = [await person(org, 'Requester'), await person(org, 'Cover')];
    const shift = await heldShift(req);
    const id = plantSwap(server, org.orgId, { shiftId: shift.id, requesterId: req.id, targetId: cover.id });
    assert.equal(ok(await org.post(`/api/swap-requests/${id}/reject`)).status, 'rejected');
    assert.deepEqual(await assigned(org, shift.id), [req.id]);
    assert.deepEqual(notices(req.user_id).map((n) => n.title), ['Shift swap rejected']);
    assert.deepEqual(notices(cover.user_id).map((n) => n.title), ['Shift swap rejected']);
  });

  it('refuses approvals the swap or shift no longer allow, writing nothing', async () => {
    const [req, cover] = [await person(org, 'Requester'), await person(org, 'Cover')];
    const held = await heldShift(req);
    const notHeld = await addShift(org, now + 3 * DAY, 8);
    const started = await heldShift(req, -0.01);
    const cases = [
      ['nobody named to cover', plantSwap(server, org.orgId, { shiftId: held.id, requesterId: req.id }), 409],
      ['a requester who no longer holds the shift', plantSwap(server, org.orgId, { shiftId: notHeld.id, requesterId: req.id, targetId: cover.id }), 409],
      ['a shift that has started', plantSwap(server, org.orgId, { shiftId: started.id, requesterId: req.id, targetId: cover.id }), 409],
      ['a swap declined by the colleague', plantSwap(server, org.orgId, { shiftId: held.id, requesterId: req.id, targetId: cover.id, status: 'declined_by_staff' }), 409],
    ];
    for (const [name, id, status] of cases) {
      const before = requestState();
      refused(await org.post(`/api/swap-requests/${id}/approve`), status);
      assert.deepEqual(requestState(), before, `${name} changed the database`);
    }
  });
});

describe('time off', () => {
  let org, now;
  before(async () => {
    org = await newOrg(server, 'Leave Org');
    now = await serverNow(server);
  });

  it('approval lists the shifts the person still holds, keeps them, and takes the person out of recommendations', async () => {
    const [fay, gus] = [await person(org, 'Fay'), await person(org, 'Gus')];
    const first = now + 5 * DAY;
    const held = [await addShift(org, Date.parse(`${utcDate(first)}T09:00:00.000Z`), 8), await addShift(org, Date.parse(`${utcDate(first + DAY)}T09:00:00.000Z`), 8)];
    for (const s of held) assign(server, org.orgId, s.id, fay.id);
    const elsewhere = await addShift(org, Date.parse(`${utcDate(first + DAY)}T12:00:00.000Z`), 2);
    const open = await addShift(org, Date.parse(`${utcDate(first)}T18:00:00.000Z`), 2, { open_for_pickup: true });
    const openClaim = plantClaim(server, org.orgId, { shiftId: open.id, staffId: fay.id });
    const id = plantTimeOff(server, org.orgId, { staffId: fay.id, start: utcDate(first), end: utcDate(first + DAY), reason: 'Trip' });

    const recs = async () => ok(await org.get(`/api/shifts/${elsewhere.id}/recommendations`)).map((r) => r.staff_id);
    const row = ok(await org.get('/api/time-off?status=pending')).find((r) => r.id === id);
    assert.equal(row.conflicting_shift_count, 2);
    assert.equal(row.reason, 'Trip');
    assert.equal(row.kind, 'vacation');
    assert.ok((await recs()).includes(fay.id), 'a pending request changes nothing');

    const reply = ok(await org.post(`/api/time-off/${id}/approve`, { manager_note: null }));
    assert.equal(reply.status, 'approved');
    assert.deepEqual(reply.conflicting_shifts.map((s) => s.id), held.map((s) => s.id));
    assert.deepEqual(await assigned(org, held[0].id), [fay.id], 'never unassigns');
    const after = await recs();
    assert.ok(!after.includes(fay.id) && after.includes(gus.id));
    assert.equal(claimStatus(openClaim), 'declined', 'out of open shifts on those days');
    assert.deepEqual(notices(fay.user_id).map((n) => n.title), ['Time off approved']);
    refused(await org.post(`/api/claims/${plantClaim(server, org.orgId, { shiftId: open.id, staffId: fay.id })}/approve`), 409);
  });

  it('declines with a note and tells the person; only pending requests are decided', async () => {
    const hal = await person(org, 'Hal');
    const id = plantTimeOff(server, org.orgId, { staffId: hal.id, start: utcDate(now + 9 * DAY), kind: 'sick' });
    const reply = ok(await org.post(`/api/time-off/${id}/decline`, { manager_note: 'Short-staffed' }));
    assert.equal(reply.status, 'declined');
    assert.equal(reply.manager_note, 'Short-staffed');
    assert.deepEqual(notices(hal.user_id).map((n) => n.title), ['Time off declined']);
    for (const path of [`/api/time-off/${id}/approve`, `/api/time-off/${id}/decline`]) refused(await org.post(path, {}), 409);
    const other = plantTimeOff(server, org.orgId, { staffId: hal.id, start: utcDate(now + 20 * DAY) });
    const before = requestState();
    refused(await org.post(`/api/time-off/${other}/approve`, { manager_note: 5 }), 400);
    assert.deepEqual(requestState(), before);
    assert.equal(ok(await org.post(`/api/time-off/${other}/approve`)).status, 'approved', 'the body may be left out');
  });
});

describe('permissions', () => {
  let org, office, scheduler, ids;
  before(async () => {
    org = await newOrg(server, 'Perm Org');
    office = await org.member('office_user');
    scheduler = await org.member('scheduler');
    const now = await serverNow(server);
    const staff = await person(org, 'Ivy');
    const shift = await addShift(org, now + 3 * DAY, 4, { open_for_pickup: true });
    const held = await addShift(org, now + 4 * DAY, 4);
    assign(server, org.orgId, held.id, staff.id);
    const cover = await person(org, 'Jo');
    ids = {
      claim: plantClaim(server, org.orgId, { shiftId: shift.id, staffId: staff.id }),
      swap: plantSwap(server, org.orgId, { shiftId: held.id, requesterId: staff.id, targetId: cover.id }),
      timeOff: plantTimeOff(server, org.orgId, { staffId: staff.id, start: utcDate(now + 30 * DAY) }),
    };
  });

  it('refuses the lists without requests.view (office users by default)', async () => {
    for (const path of ['/api/claims', '/api/swap-requests', '/api/time-off']) {
      refused(await office.get(path), 403);
      ok(await scheduler.get(path));
    }
  });

  it('refuses each decision without its manage key, and allows it with that key', async () => {
    const cases = [
      ['claims.manage', () => `/api/claims/${ids.claim}/decline`],
      ['swaps.manage', () => `/api/swap-requests/${ids.swap}/reject`],
      ['time_off.manage', () => `/api/time-off/${ids.timeOff}/decline`],
    ];
    for (const [key, path] of cases) {
      ok(await org.put('/api/permissions/roles', { role: 'scheduler', permission: key, granted: false }));
      const before = requestState();
      refused(await scheduler.post(path()), 403);
      assert.deepEqual(requestState(), before, `${key} refusal changed the database`);
      ok(await org.put('/api/permissions/roles', { role: 'scheduler', permission: key, granted: true }));
      ok(await scheduler.post(path()));
    }
  });

  it("reads another organisation's requests as absent", async () => {
    const other = await newOrg(server, 'Other Org');
    for (const path of [`/api/claims/${ids.claim}/approve`, `/api/swap-requests/${ids.swap}/approve`, `/api/time-off/${ids.timeOff}/approve`]) {
      refused(await other.post(path), 404);
    }
  });
});
