// Changing one shift: edits and what they clear, splits, the life-cycle
// refusals, delete refusals for business activity, policy cut-offs, claims
// voided by cancelling and by closing pickup, permissions, other
// organisations' shifts and bad input. Runs on SQLite and PostgreSQL.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { useServer } from './harness.mjs';
import { addClient, addLocation, addShift, serverNow } from './schedule_fixtures.mjs';
import { addServiceType, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import {
  addClockEvent,
  addPendingClaim,
  auditActions,
  dayStart,
  DAY,
  del,
  HOUR,
  iso,
  lit,
  makeSeries,
  readShifts,
  setCutoffs,
  sql,
  sqlValue,
} from './shift_changes_fixtures.mjs';

const server = useServer();

const segmentsOf = async (c, id) =>
  ok(await c.get(`/api/shifts/${id}/segments`)).map((s) => [s.service_type_id, s.start_at, s.end_at]);
const rawSegments = (id) =>
  sql(server, `SELECT service_type_id, start_at, end_at FROM shift_segments WHERE shift_id = ${lit(id)} ORDER BY position`).map(
    ([t, a, b]) => [t, iso(Number(a)), iso(Number(b))],
  );
const update = (c, shift, body) =>
  c.put(`/api/shifts/${shift.id}`, { start_at: shift.start_at, end_at: shift.end_at, break_minutes: null, ...body });

describe('editing a shift', () => {
  let org;
  let day;
  let care;
  let clean;
  let client;
  let place;
  before(async () => {
    org = await newOrg(server, 'Edit Org');
    day = (await dayStart(server, 2)) + 9 * HOUR;
    care = await addServiceType(org, { name: 'Personal care' });
    clean = await addServiceType(org, { name: 'Cleaning' });
    client = await addClient(org);
    place = await addLocation(org);
  });

  test('fields left out are cleared, break_minutes null means none, status never changes', async () => {
    const shift = await addShift(org, day, 8, {
      client_id: client.id,
      service_type_id: care.id,
      location_id: place.id,
      notes: 'Key in the safe',
      break_minutes: 30,
      publish: false,
    });
    assert.deepEqual(ok(await update(org, shift, { notes: '   ', status: 'published' })), { updated: 1, skipped: 0 });
    const after = ok(await org.get(`/api/shifts/${shift.id}`));
    assert.deepEqual(
      [after.client_id, after.service_type_id, after.location_id, after.notes, after.break_minutes, after.status],
      [null, null, null, null, null, 'draft'],
    );
    // Saving the same again changes nothing and writes no entry.
    assert.deepEqual(ok(await update(org, after, {})), { updated: 0, skipped: 0 });
    assert.deepEqual(auditActions(server, shift.id).sort(), ['created', 'updated']);
    const [oldData, newData] = sql(
      server,
      `SELECT old_data, new_data FROM audit_log WHERE record_id = ${lit(shift.id)} AND action = 'updated'`,
    )[0].map((t) => JSON.parse(t));
    assert.equal(oldData.notes, 'Key in the safe');
    assert.equal(newData.notes, null);
  });

  test('a split: absent leaves it, a list replaces it, an empty list removes it, a move carries it', async () => {
    const shift = await addShift(org, day, 8, {
      service_type_id: care.id,
      segments: [
        { service_type_id: care.id, start_at: iso(day), end_at: iso(day + 3 * HOUR) },
        { service_type_id: clean.id, start_at: iso(day + 3 * HOUR), end_at: iso(day + 8 * HOUR) },
      ],
    });
    const original = await segmentsOf(org, shift.id);
    ok(await update(org, shift, { notes: 'only notes' }));
    assert.deepEqual(await segmentsOf(org, shift.id), original);

    // A drag: one day later and an hour longer, no segments key. The parts
    // keep their offsets and the last one ends with the shift.
    const moved = { start_at: iso(day + DAY), end_at: iso(day + DAY + 9 * HOUR) };
    ok(await update(org, shift, moved));
    assert.deepEqual(rawSegments(shift.id), [
      [care.id, iso(day + DAY), iso(day + DAY + 3 * HOUR)],
      [clean.id, iso(day + DAY + 3 * HOUR), iso(day + DAY + 9 * HOUR)],
    ]);

    const parts = [
      { service_type_id: clean.id, start_at: moved.start_at, end_at: iso(day + DAY + 1 * HOUR) },
      { service_type_id: care.id, start_at: iso(day + DAY + 1 * HOUR), end_at: moved.end_at },
    ];
    ok(await update(org, shift, { ...moved, segments: parts }));
    assert.deepEqual(
      await segmentsOf(org, shift.id),
      parts.map((p) => [p.service_type_id, p.start_at, p.end_at]),
    );

    ok(await update(org, shift, { ...moved, segments: [] }));
    assert.deepEqual(await segmentsOf(org, shift.id), []);
  });

  test('a cancelled or completed shift cannot be edited', async () => {
    for (const [status, sentence] of [
      ['cancelled', "A cancelled shift can't be edited."],
      ['completed', "A completed shift can't be edited."],
    ]) {
      const shift = await addShift(org, day);
      sql(server, `UPDATE shifts SET status = ${lit(status)} WHERE id = ${lit(shift.id)}`);
      const res = await update(org, shift, { notes: 'late change' });
      refused(res, 409);
      assert.equal(res.json.error, sentence);
      assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).notes, null);
    }
  });

  test('a shift in the past can still be corrected', async () => {
    const shift = await addShift(org, (await dayStart(server, -3)) + 9 * HOUR);
    ok(await update(org, shift, { notes: 'Arrived late' }));
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).notes, 'Arrived late');
  });
});

describe('deleting and cancelling', () => {
  let org;
  let staff;
  let day;
  before(async () => {
    org = await newOrg(server, 'Delete Org');
    staff = await addStaff(org, { full_name: 'Dee Worker' });
    day = (await dayStart(server, 2)) + 9 * HOUR;
  });

  // Business activity on one shift: refusal sentence for a delete.
  const ACTIVITY = [
    ['clock events', (id) => addClockEvent(server, org.orgId, id, staff.id, day), 'it has clock activity'],
    ['a payroll approval', (id) => sql(server, `UPDATE shifts SET payroll_approved = 1 WHERE id = ${lit(id)}`), 'it has a payroll approval'],
    ['a billing approval', (id) => sql(server, `UPDATE shifts SET billing_approved = 1 WHERE id = ${lit(id)}`), 'it has a billing approval'],
    ['in progress', (id) => sql(server, `UPDATE shifts SET status = 'in_progress' WHERE id = ${lit(id)}`), 'it is in progress'],
    ['completed', (id) => sql(server, `UPDATE shifts SET status = 'completed' WHERE id = ${lit(id)}`), 'it is completed'],
  ];
  for (const [what, mark, sentence] of ACTIVITY) {
    test(`a shift with ${what} cannot be deleted`, async () => {
      const shift = await addShift(org, day);
      mark(shift.id);
      const res = await del(server, org, `/api/shifts/${shift.id}`, { scope: 'this_only', reason: null, mode: 'delete' });
      refused(res, 409);
      assert.equal(res.json.error, `This shift can't be deleted: ${sentence}.`);
      ok(await org.get(`/api/shifts/${shift.id}`));
      assert.deepEqual(auditActions(server, shift.id), ['created']);
    });
  }

  test('a shift without activity is deleted with its staff, split and claims', async () => {
    const type = await addServiceType(org, { name: 'Care' });
    const shift = await addShift(org, day, 8, {
      segments: [
        { service_type_id: type.id, start_at: iso(day), end_at: iso(day + 4 * HOUR) },
        { service_type_id: type.id, start_at: iso(day + 4 * HOUR), end_at: iso(day + 8 * HOUR) },
      ],
    });
    sql(
      server,
      `INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at)
       VALUES ('a-${shift.id}', ${lit(org.orgId)}, ${lit(shift.id)}, ${lit(staff.id)}, 0)`,
    );
    addPendingClaim(server, org.orgId, shift.id, staff.id);
    assert.deepEqual(ok(await del(server, org, `/api/shifts/${shift.id}`, { mode: 'delete' })), { deleted: 1, skipped: 0 });
    assert.equal((await org.get(`/api/shifts/${shift.id}`)).status, 404);
    for (const table of ['shift_assignments', 'shift_segments', 'shift_claims']) {
      assert.equal(sqlValue(server, `SELECT COUNT(*) FROM ${table} WHERE shift_id = ${lit(shift.id)}`), '0', table);
    }
    const [oldData, newData] = sql(
      server,
      `SELECT old_data, COALESCE(new_data, 'none') FROM audit_log WHERE record_id = ${lit(shift.id)} AND action = 'deleted'`,
    )[0];
    assert.equal(JSON.parse(oldData).id, shift.id);
    assert.equal(newData, 'none');
  });

  test('cancelling keeps the shift with its trimmed reason; a blank reason is none', async () => {
    for (const [reason, kept] of [
      ['  Client in hospital ', 'Client in hospital'],
      ['   ', null],
      [null, null],
    ]) {
      const shift = await addShift(org, day);
      assert.deepEqual(ok(await del(server, org, `/api/shifts/${shift.id}`, { scope: 'this_only', reason })), {
        cancelled: 1,
        skipped: 0,
      });
      const after = ok(await org.get(`/api/shifts/${shift.id}`));
      assert.deepEqual([after.status, after.cancellation_reason], ['cancelled', kept]);
    }
  });

  test('a body-less DELETE cancels the one shift', async () => {
    const shift = await addShift(org, day);
    ok(await org.del(`/api/shifts/${shift.id}`));
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).status, 'cancelled');
  });

  test('cancel is refused for a cancelled or completed shift; an in-progress one can be cancelled', async () => {
    for (const [status, code, sentence] of [
      ['cancelled', 409, 'This shift is already cancelled.'],
      ['completed', 409, "A completed shift can't be cancelled."],
      ['in_progress', 200, null],
      ['missed', 200, null],
    ]) {
      const shift = await addShift(org, day);
      sql(server, `UPDATE shifts SET status = ${lit(status)} WHERE id = ${lit(shift.id)}`);
      const res = await del(server, org, `/api/shifts/${shift.id}`, { scope: 'this_only', reason: null, mode: 'cancel' });
      assert.equal(res.status, code, `${status}: ${res.text}`);
      if (sentence) assert.equal(res.json.error, sentence);
    }
  });

  test('a series delete is refused while any shift of the range has activity, naming the last one', async () => {
    const place = await addLocation(org, { name: 'London Depot', timezone: 'Europe/London' });
    const base = await dayStart(server, 1);
    const { ids } = await makeSeries(
      server,
      org,
      [1, 2, 3, 4, 5].map((n) => ({ key: `d${n}`, start: base + n * DAY + 9 * HOUR })),
      { locationId: place.id },
    );
    addClockEvent(server, org.orgId, ids.d2, staff.id, base);
    sql(server, `UPDATE shifts SET billing_approved = 1 WHERE id = ${lit(ids.d4)}`);

    const last = new Date(base + 4 * DAY + 9 * HOUR);
    const fmt = (opts) => new Intl.DateTimeFormat('en-US', { timeZone: 'Europe/London', ...opts }).format(last);
    const when = `${fmt({ weekday: 'short' })} ${fmt({ day: 'numeric' })} ${fmt({ month: 'short' })} ${fmt({ year: 'numeric' })} at ${fmt({ hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })}`;

    for (const [from, scope] of [
      ['d1', 'all_in_series'],
      ['d1', 'this_and_future'],
      ['d5', 'all_in_series'],
    ]) {
      const res = await del(server, org, `/api/shifts/${ids[from]}`, { scope, reason: null, mode: 'delete' });
      refused(res, 409);
      assert.equal(
        res.json.error,
        `This series can't be deleted from here: the shift on ${when} has a billing approval. Delete from after that shift instead.`,
        `${from} ${scope}`,
      );
    }
    // From after the last such shift the rest goes.
    assert.deepEqual(ok(await del(server, org, `/api/shifts/${ids.d5}`, { scope: 'this_and_future', mode: 'delete' })), {
      deleted: 1,
      skipped: 0,
    });
    const left = await readShifts(org, ids);
    assert.deepEqual(
      Object.entries(left).filter(([, s]) => s).map(([k]) => k),
      ['d1', 'd2', 'd3', 'd4'],
    );
  });
});

describe('claims and pickup', () => {
  let org;
  let claimantLogin;
  let staff;
  let day;
  before(async () => {
    org = await newOrg(server, 'Pickup Org');
    const member = await org.member('office_user');
    claimantLogin = sqlValue(server, `SELECT id FROM users WHERE email = ${lit(member.email)}`);
    staff = await addStaff(org, { full_name: 'Cleo Claimant' });
    sql(server, `UPDATE staff SET user_id = ${lit(claimantLogin)} WHERE id = ${lit(staff.id)}`);
    day = (await dayStart(server, 2)) + 9 * HOUR;
  });

  const claimStatus = (id) => sqlValue(server, `SELECT status FROM shift_claims WHERE id = ${lit(id)}`);
  const notices = () =>
    sql(server, `SELECT title, body FROM notifications WHERE user_id = ${lit(claimantLogin)} ORDER BY created_at`);

  test('the flag: reply is the state in force; a repeat changes nothing; closing voids pending claims', async () => {
    const shift = await addShift(org, day);
    assert.deepEqual(ok(await org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: true })), { open_for_pickup: true });
    assert.deepEqual(ok(await org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: true })), { open_for_pickup: true });
    assert.equal(ok(await org.get(`/api/shifts/${shift.id}`)).open_for_pickup, true);
    const claim = addPendingClaim(server, org.orgId, shift.id, staff.id);
    const before = notices().length;

    assert.deepEqual(ok(await org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: false })), { open_for_pickup: false });
    assert.equal(claimStatus(claim), 'cancelled');
    const told = notices().slice(before);
    assert.equal(told.length, 1);
    assert.equal(told[0][0], 'Shift no longer available');
    assert.match(told[0][1], /is no longer open for pickup\.$/);
    assert.deepEqual(
      auditActions(server, shift.id).filter((a) => a === 'updated').length,
      2,
      'one entry per actual change',
    );
  });

  test('cancelling voids pending claims and tells the claimant; decided claims stay', async () => {
    const shift = await addShift(org, day, 8, { open_for_pickup: true });
    const pending = addPendingClaim(server, org.orgId, shift.id, staff.id);
    const declined = addPendingClaim(server, org.orgId, shift.id, (await addStaff(org, { full_name: 'Dan Declined' })).id);
    sql(server, `UPDATE shift_claims SET status = 'declined' WHERE id = ${lit(declined)}`);
    const before = notices().length;
    ok(await del(server, org, `/api/shifts/${shift.id}`, { scope: 'this_only', reason: null, mode: 'cancel' }));
    assert.equal(claimStatus(pending), 'cancelled');
    assert.equal(claimStatus(declined), 'declined');
    const told = notices().slice(before);
    assert.equal(told.length, 1);
    assert.match(told[0][1], /^The shift on .+ that you asked to pick up was cancelled\.$/);
  });

  test('a cancelled or completed shift cannot be opened for pickup, but can be closed', async () => {
    for (const status of ['cancelled', 'completed']) {
      const shift = await addShift(org, day, 8, { open_for_pickup: true });
      sql(server, `UPDATE shifts SET status = ${lit(status)}, open_for_pickup = 0 WHERE id = ${lit(shift.id)}`);
      const res = await org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: true });
      refused(res, 409);
      assert.equal(res.json.error, `A ${status} shift can't be opened for pickup.`);
      assert.deepEqual(ok(await org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: false })), { open_for_pickup: false });
    }
  });
});

describe('cut-offs of the shift operation policy', () => {
  let org;
  before(async () => {
    org = await newOrg(server, 'Cutoff Org');
    setCutoffs(server, org.orgId, { edit: 120, cancel: 60 });
  });

  test('inside its window the acted-on shift is refused; outside it is not', async () => {
    const now = await serverNow(server);
    const soon = await addShift(org, now + 45 * 60_000);
    const edit = await update(org, soon, { notes: 'x' });
    refused(edit, 403);
    assert.equal(edit.json.error, "Shifts can't be edited within 120 minutes of their start (shift operation policy).");
    refused(await org.post(`/api/shifts/${soon.id}/open-for-pickup`, { open: true }), 403);
    for (const mode of ['cancel', 'delete']) {
      const res = await del(server, org, `/api/shifts/${soon.id}`, { scope: 'this_only', reason: null, mode });
      refused(res, 403);
      assert.equal(res.json.error, "Shifts can't be cancelled or deleted within 60 minutes of their start (shift operation policy).");
    }
    assert.deepEqual(auditActions(server, soon.id), ['created']);

    // 90 minutes ahead: inside the edit window, outside the cancel window.
    const later = await addShift(org, now + 90 * 60_000);
    refused(await update(org, later, { notes: 'x' }), 403);
    ok(await del(server, org, `/api/shifts/${later.id}`, { scope: 'this_only', reason: null }));
  });

  test('a series-wide change skips other occurrences inside their window', async () => {
    const now = await serverNow(server);
    const { ids } = await makeSeries(server, org, [
      { key: 'soon', start: now + 30 * 60_000 },
      { key: 'acted', start: now + DAY },
      { key: 'later', start: now + 2 * DAY },
    ]);
    const acted = ok(await org.get(`/api/shifts/${ids.acted}`));
    assert.deepEqual(ok(await update(org, acted, { notes: 'All of them', scope: 'all_in_series' })), { updated: 2, skipped: 1 });
    const edited = await readShifts(org, ids);
    assert.deepEqual([edited.soon.notes, edited.acted.notes, edited.later.notes], [null, 'All of them', 'All of them']);

    assert.deepEqual(ok(await del(server, org, `/api/shifts/${ids.acted}`, { scope: 'all_in_series', reason: null })), {
      cancelled: 2,
      skipped: 1,
    });
    const cancelled = await readShifts(org, ids);
    assert.deepEqual(
      [cancelled.soon.status, cancelled.acted.status, cancelled.later.status],
      ['published', 'cancelled', 'cancelled'],
    );
  });
});

describe('who may change which shift', () => {
  let org;
  let other;
  let shift;
  before(async () => {
    org = await newOrg(server, 'Own Org');
    other = await newOrg(server, 'Other Org');
    shift = await addShift(org, (await dayStart(server, 2)) + 9 * HOUR, 8, { publish: false });
  });

  // In this order a scheduler can make every call in turn.
  const CALLS = [
    ['edit', (c) => update(c, shift, { notes: 'x' })],
    ['publish', (c) => c.post(`/api/shifts/${shift.id}/publish`, { scope: 'this_only' })],
    ['pickup', (c) => c.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: true })],
    ['cancel', (c) => del(server, c, `/api/shifts/${shift.id}`, { scope: 'this_only', reason: null, mode: 'cancel' })],
    ['delete', (c) => del(server, c, `/api/shifts/${shift.id}`, { scope: 'this_only', reason: null, mode: 'delete' })],
  ];

  test("another organisation's shift reads as not found", async () => {
    for (const [name, call] of CALLS) {
      const res = await call(other);
      refused(res, 404);
      assert.equal(res.json.error, 'That shift was not found.', name);
    }
  });

  test('an office user without the shift permissions is refused; nothing changes', async () => {
    const office = await org.member('office_user');
    for (const [name, call] of CALLS) assert.equal((await call(office)).status, 403, name);
    assert.deepEqual(auditActions(server, shift.id), ['created']);
  });

  test('a scheduler may make each change', async () => {
    const scheduler = await org.member('scheduler');
    for (const [name, call] of CALLS) assert.equal((await call(scheduler)).status, 200, name);
    assert.deepEqual(auditActions(server, shift.id).sort(), ['cancelled', 'created', 'deleted', 'published', 'updated', 'updated']);
  });
});

describe('bad input is refused and writes nothing', () => {
  let org;
  let other;
  let shift;
  let type;
  before(async () => {
    org = await newOrg(server, 'Input Org');
    other = await newOrg(server, 'Input Other Org');
    shift = await addShift(org, (await dayStart(server, 2)) + 9 * HOUR, 8, { publish: false });
    type = await addServiceType(org, { name: 'Care' });
  });

  const start = () => Date.parse(shift.start_at);
  const CASES = [
    ['PUT without start_at', () => org.put(`/api/shifts/${shift.id}`, { end_at: shift.end_at, break_minutes: null }), 'start_at'],
    ['PUT with a local time', () => update(org, shift, { start_at: '2026-03-02T09:00' }), 'start_at'],
    ['PUT ending before it starts', () => update(org, shift, { end_at: iso(start() - HOUR) }), 'end_at'],
    ['PUT ending when it starts', () => update(org, shift, { end_at: shift.start_at }), 'end_at'],
    ['PUT with a negative break', () => update(org, shift, { break_minutes: -5 }), 'break_minutes'],
    ['PUT with a fractional break', () => update(org, shift, { break_minutes: 7.5 }), 'break_minutes'],
    ['PUT with an unknown client', () => update(org, shift, { client_id: 'no-such-client' }), 'client_id'],
    ['PUT with an unknown scope', () => update(org, shift, { scope: 'every_other' }), 'scope'],
    ['PUT with segments not a list', () => update(org, shift, { segments: 'all' }), 'segments'],
    [
      'PUT with a gap between segments',
      () =>
        update(org, shift, {
          segments: [
            { service_type_id: type.id, start_at: shift.start_at, end_at: iso(start() + HOUR) },
            { service_type_id: type.id, start_at: iso(start() + 2 * HOUR), end_at: shift.end_at },
          ],
        }),
      'gap',
    ],
    ['PUT with a text body', () => server.api('PUT', `/api/shifts/${shift.id}`, { token: org.token, body: 'nope', raw: true }), null],
    ['DELETE with an unknown mode', () => del(server, org, `/api/shifts/${shift.id}`, { mode: 'archive' }), 'mode'],
    ['DELETE with an unknown scope', () => del(server, org, `/api/shifts/${shift.id}`, { scope: 'everything' }), 'scope'],
    ['DELETE with a reason not a text', () => del(server, org, `/api/shifts/${shift.id}`, { reason: 42 }), 'reason'],
    ['publish with an unknown scope', () => org.post(`/api/shifts/${shift.id}/publish`, { scope: 'later' }), 'scope'],
    ['pickup without open', () => org.post(`/api/shifts/${shift.id}/open-for-pickup`, {}), 'open'],
    ['pickup with open as text', () => org.post(`/api/shifts/${shift.id}/open-for-pickup`, { open: 'yes' }), 'open'],
  ];

  test('each case answers 400 naming the member', async () => {
    const otherPlace = await addLocation(other);
    CASES.push(['PUT with another organisation’s location', () => update(org, shift, { location_id: otherPlace.id }), 'location_id']);
    for (const [name, call, member] of CASES) {
      const res = await call();
      refused(res, 400, member ?? undefined);
      assert.ok(res.json.error, name);
    }
    assert.deepEqual(ok(await org.get(`/api/shifts/${shift.id}`)), shift);
    assert.deepEqual(auditActions(server, shift.id), ['created']);
  });
});
