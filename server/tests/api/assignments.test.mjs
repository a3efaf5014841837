// Staff on shifts: listing, assigning and unassigning with series scopes,
// skills the person lacks, open-shift claims voided by an assignment, the
// reassign permission and cut-off; and the segments of one shift.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { DAY, HOUR, addShift, iso, serverNow } from './schedule_fixtures.mjs';
import { addServiceType, addSkill, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { auditOf, dbExec, dbRows, makeSeries, setShiftStatus } from './staffing_db.mjs';

const server = useServer();

const assign = (org, shiftId, staffId, scope) =>
  org.post(`/api/shifts/${shiftId}/assignments`, scope === undefined ? { staff_id: staffId } : { staff_id: staffId, scope });
const unassign = (org, shiftId, staffId, scope) =>
  org.del(`/api/shifts/${shiftId}/assignments/${staffId}${scope === undefined ? '' : `?scope=${scope}`}`);
const staffIdsOn = async (org, shiftId) =>
  ok(await org.get(`/api/shifts/${shiftId}/assignments`)).map((a) => a.staff_id);

// Shifts (8 h each) starting at the given offsets from the server's now.
async function shiftsAt(org, offsets, body = {}) {
  const now = await serverNow(server);
  const out = [];
  for (const offset of offsets) out.push(await addShift(org, now + offset, 8, body));
  return out;
}

describe('assignments of one shift', () => {
  let org;
  let other;
  let ann;
  let bob;
  before(async () => {
    org = await newOrg(server, 'Assign Org');
    other = await newOrg(server, 'Other Assign Org');
    ann = await addStaff(org, { full_name: 'Ann Able' });
    bob = await addStaff(org, { full_name: 'bob Baker' });
  });

  it('are listed by name and adding the same person twice changes nothing', async () => {
    const [shift] = await shiftsAt(org, [DAY]);
    assert.deepEqual(ok(await org.get(`/api/shifts/${shift.id}/assignments`)), []);
    const zed = await addStaff(org, { full_name: 'Zed Zulu' });
    for (const person of [zed, bob, ann]) ok(await assign(org, shift.id, person.id));
    ok(await assign(org, shift.id, ann.id));

    const list = ok(await org.get(`/api/shifts/${shift.id}/assignments`));
    assert.deepEqual(
      list.map(({ staff_id, staff_name }) => ({ staff_id, staff_name })),
      [
        { staff_id: ann.id, staff_name: 'Ann Able' },
        { staff_id: bob.id, staff_name: 'bob Baker' },
        { staff_id: zed.id, staff_name: 'Zed Zulu' },
      ],
    );
    assert.equal(new Set(list.map((a) => a.id)).size, 3, 'each row has its own id');

    const entries = auditOf(server, shift.id, 'staff_assigned');
    assert.equal(entries.length, 3, 'the repeated assign wrote no entry');
    assert.deepEqual(
      entries.find((e) => e.new_data.staff_id === ann.id),
      { actor_name: 'Olive Owner', old_data: null, new_data: { shift_id: shift.id, staff_id: ann.id, staff_name: 'Ann Able' } },
    );
  });

  it('answer the required skills the person lacks', async () => {
    const cpr = await addSkill(org, 'CPR');
    const lifting = await addSkill(org, 'Lifting');
    const driving = await addSkill(org, 'Driving');
    const care = await addServiceType(org, { name: 'Care', required_skill_ids: [lifting.id, cpr.id, driving.id] });
    const some = await addStaff(org, { full_name: 'Some Skills', skill_ids: [cpr.id] });
    const all = await addStaff(org, { full_name: 'All Skills', skill_ids: [cpr.id, lifting.id, driving.id] });
    const [withType] = await shiftsAt(org, [DAY], { service_type_id: care.id });
    const [withoutType] = await shiftsAt(org, [DAY]);
    const cases = [
      [withType, some, ['Driving', 'Lifting']],
      [withType, all, []],
      [withType, ann, ['CPR', 'Driving', 'Lifting']],
      [withoutType, ann, []],
    ];
    for (const [shift, person, missing] of cases) {
      assert.deepEqual(ok(await assign(org, shift.id, person.id)), { missing_skills: missing }, person.full_name);
    }
  });

  it('refuse bad bodies, inactive staff and ended shifts, writing nothing', async () => {
    const [shift] = await shiftsAt(org, [DAY]);
    const gone = await addStaff(org, { full_name: 'Gone Person' });
    ok(await org.post(`/api/staff/${gone.id}/deactivate`));
    const theirs = await addStaff(other, { full_name: 'Their Person' });
    const cases = [
      [{}, 400, /staff_id/],
      [{ staff_id: '' }, 400, /staff_id/],
      [{ staff_id: 42 }, 400, /staff_id/],
      [{ staff_id: theirs.id }, 400, /staff_id is not a known staff member/],
      [{ staff_id: crypto.randomUUID() }, 400, /staff_id is not a known staff member/],
      [{ staff_id: gone.id }, 400, /Gone Person is inactive/],
      [{ staff_id: ann.id, scope: 'everything' }, 400, /scope/],
    ];
    for (const [body, status, error] of cases) {
      const r = await org.post(`/api/shifts/${shift.id}/assignments`, body);
      refused(r, status);
      assert.match(r.json.error, error, JSON.stringify(body));
    }
    assert.deepEqual(await staffIdsOn(org, shift.id), []);

    for (const status of ['cancelled', 'completed']) {
      const [ended] = await shiftsAt(org, [DAY]);
      setShiftStatus(server, ended.id, status);
      const r = await assign(org, ended.id, ann.id);
      refused(r, 409);
      assert.match(r.json.error, new RegExp(`${status} shift`));
      assert.deepEqual(await staffIdsOn(org, ended.id), []);
    }
  });

  it('read another organisation’s shift or staff member as unknown', async () => {
    const [theirShift] = await shiftsAt(other, [DAY]);
    const theirStaff = await addStaff(other, { full_name: 'Their Own' });
    ok(await assign(other, theirShift.id, theirStaff.id));
    const [mine] = await shiftsAt(org, [DAY]);
    const calls = [
      () => org.get(`/api/shifts/${theirShift.id}/assignments`),
      () => org.get(`/api/shifts/${theirShift.id}/segments`),
      () => assign(org, theirShift.id, ann.id),
      () => unassign(org, theirShift.id, theirStaff.id),
      () => unassign(org, mine.id, theirStaff.id),
      () => unassign(org, mine.id, crypto.randomUUID()),
      () => org.get(`/api/shifts/${crypto.randomUUID()}/assignments`),
    ];
    for (const call of calls) refused(await call(), 404);
    assert.deepEqual(await staffIdsOn(other, theirShift.id), [theirStaff.id]);
  });

  it('unassign by staff id, harmlessly when the person is not on the shift', async () => {
    const [shift] = await shiftsAt(org, [DAY]);
    ok(await assign(org, shift.id, ann.id));
    ok(await assign(org, shift.id, bob.id));
    assert.equal((await unassign(org, shift.id, ann.id)).status, 204);
    assert.deepEqual(await staffIdsOn(org, shift.id), [bob.id]);
    assert.equal((await unassign(org, shift.id, ann.id)).status, 204, 'again: nothing to do');
    assert.deepEqual(auditOf(server, shift.id, 'staff_unassigned'), [
      { actor_name: 'Olive Owner', old_data: { shift_id: shift.id, staff_id: ann.id, staff_name: 'Ann Able' }, new_data: null },
    ]);

    refused(await unassign(org, shift.id, bob.id, 'sideways'), 400, 'scope');
    assert.deepEqual(await staffIdsOn(org, shift.id), [bob.id]);

    setShiftStatus(server, shift.id, 'completed');
    refused(await unassign(org, shift.id, bob.id), 409);
    assert.deepEqual(await staffIdsOn(org, shift.id), [bob.id], 'a completed shift keeps its staff');
  });
});

describe('series-wide assignment', () => {
  let org;
  let pat;
  before(async () => {
    org = await newOrg(server, 'Series Assign Org');
    pat = await addStaff(org, { full_name: 'Pat Series' });
  });

  // past, s1, s2, s3 (cancelled), s4, s5 as one series; acting on s2.
  async function seriesFixture() {
    const shifts = await shiftsAt(org, [-2 * DAY, DAY, 2 * DAY, 3 * DAY, 4 * DAY, 5 * DAY]);
    makeSeries(server, org.orgId, shifts.map((s) => s.id));
    setShiftStatus(server, shifts[3].id, 'cancelled');
    const [past, s1, s2, s3, s4, s5] = shifts;
    return { past, s1, s2, s3, s4, s5 };
  }
  const holding = async (shifts) => {
    const out = [];
    for (const [name, s] of Object.entries(shifts)) if ((await staffIdsOn(org, s.id)).includes(pat.id)) out.push(name);
    return out;
  };

  it('reach forward from the acted-on shift, skipping cancelled and already held occurrences', async () => {
    const cases = [
      [undefined, ['s2', 's4']],
      ['this_only', ['s2', 's4']],
      ['this_and_future', ['s2', 's4', 's5']],
      ['all_in_series', ['s1', 's2', 's4', 's5']],
    ];
    for (const [scope, expected] of cases) {
      const shifts = await seriesFixture();
      ok(await assign(org, shifts.s4.id, pat.id, 'this_only'));
      ok(await assign(org, shifts.s2.id, pat.id, scope));
      assert.deepEqual(await holding(shifts), expected, String(scope));
      assert.equal(auditOf(server, shifts.s4.id, 'staff_assigned').length, 1, `${scope}: held occurrence untouched`);
    }
  });

  it('unassign with the scope given as a query', async () => {
    const cases = [
      [undefined, ['past', 's1', 's3', 's4', 's5']],
      ['this_and_future', ['past', 's1']],
      ['all_in_series', ['past']],
    ];
    for (const [scope, expected] of cases) {
      const shifts = await seriesFixture();
      setShiftStatus(server, shifts.s3.id, 'published');
      for (const s of Object.values(shifts)) ok(await assign(org, s.id, pat.id, 'this_only'));
      assert.equal((await unassign(org, shifts.s2.id, pat.id, scope)).status, 204);
      assert.deepEqual(await holding(shifts), expected, String(scope));
    }
  });
});

describe('assigning to an open shift', () => {
  it('cancels its pending claims and leaves decided ones and other shifts’ claims alone', async () => {
    const org = await newOrg(server, 'Claims Org');
    const [open, otherOpen] = await shiftsAt(org, [DAY, 2 * DAY], { open_for_pickup: true });
    const [claimer, declined, chosen] = [
      await addStaff(org, { full_name: 'Cal Claimer' }),
      await addStaff(org, { full_name: 'Dee Declined' }),
      await addStaff(org, { full_name: 'Cho Chosen' }),
    ];
    const claim = (id, shiftId, staffId, status) =>
      `INSERT INTO shift_claims (id, org_id, shift_id, staff_id, status, created_at)
       VALUES ('${id}', '${org.orgId}', '${shiftId}', '${staffId}', '${status}', 1)`;
    const ids = [crypto.randomUUID(), crypto.randomUUID(), crypto.randomUUID()];
    dbExec(server, claim(ids[0], open.id, claimer.id, 'pending'));
    dbExec(server, claim(ids[1], open.id, declined.id, 'declined'));
    dbExec(server, claim(ids[2], otherOpen.id, claimer.id, 'pending'));

    ok(await assign(org, open.id, chosen.id));
    const statuses = Object.fromEntries(
      dbRows(server, `SELECT id, status FROM shift_claims WHERE org_id = '${org.orgId}'`).map((r) => [r.id, r.status]),
    );
    assert.deepEqual(statuses, { [ids[0]]: 'cancelled', [ids[1]]: 'declined', [ids[2]]: 'pending' });
  });
});

describe('who may change staff on shifts', () => {
  let org;
  let scheduler;
  let officeUser;
  let kim;
  before(async () => {
    org = await newOrg(server, 'Reassign Org');
    scheduler = await org.member('scheduler');
    officeUser = await org.member('office_user');
    kim = await addStaff(org, { full_name: 'Kim Keen' });
  });

  it('needs the reassign permission to change, and only a sign-in to read', async () => {
    const [shift] = await shiftsAt(org, [DAY]);
    for (const call of [() => assign(officeUser, shift.id, kim.id), () => unassign(officeUser, shift.id, kim.id)]) {
      const r = await call();
      refused(r, 403);
      assert.match(r.json.error, /Reassign staff on shifts/);
    }
    ok(await assign(scheduler, shift.id, kim.id));
    assert.deepEqual(await staffIdsOn(officeUser, shift.id), [kim.id]);
    ok(await officeUser.get(`/api/shifts/${shift.id}/segments`));
    assert.equal((await unassign(scheduler, shift.id, kim.id)).status, 204);
    assert.equal((await server.api('GET', `/api/shifts/${shift.id}/assignments`)).status, 401);
  });

  it('are refused inside the reassign cut-off; series-wide changes skip occurrences inside it', async () => {
    ok(
      await org.put('/api/settings/shift-policy', {
        cancel_cutoff_minutes: 0,
        edit_cutoff_minutes: 0,
        reassign_cutoff_minutes: 120,
        open_shift_auto_approve: false,
        no_show_auto_flag: true,
        no_show_grace_after_end_minutes: 15,
        late_threshold_minutes: 10,
      }),
    );
    const [soon, later] = await shiftsAt(org, [HOUR, 3 * HOUR]);
    dbExec(
      server,
      `INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at)
       VALUES ('${crypto.randomUUID()}', '${org.orgId}', '${soon.id}', '${kim.id}', 1)`,
    );
    for (const r of [await assign(scheduler, soon.id, kim.id), await unassign(scheduler, soon.id, kim.id)]) {
      refused(r, 403);
      assert.match(r.json.error, /within 120 minutes/);
    }
    assert.deepEqual(await staffIdsOn(org, soon.id), [kim.id], 'the refused unassign removed nobody');
    ok(await assign(scheduler, later.id, kim.id));

    const [inside, acted, next] = await shiftsAt(org, [HOUR, DAY, 2 * DAY]);
    makeSeries(server, org.orgId, [inside.id, acted.id, next.id]);
    const kay = await addStaff(org, { full_name: 'Kay Series' });
    ok(await assign(scheduler, acted.id, kay.id, 'all_in_series'));
    assert.deepEqual(
      [await staffIdsOn(org, inside.id), await staffIdsOn(org, acted.id), await staffIdsOn(org, next.id)],
      [[], [kay.id], [kay.id]],
    );
    dbExec(
      server,
      `INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at)
       VALUES ('${crypto.randomUUID()}', '${org.orgId}', '${inside.id}', '${kay.id}', 1)`,
    );
    assert.equal((await unassign(scheduler, acted.id, kay.id, 'all_in_series')).status, 204);
    assert.deepEqual(
      [await staffIdsOn(org, inside.id), await staffIdsOn(org, acted.id), await staffIdsOn(org, next.id)],
      [[kay.id], [], []],
    );
  });
});

describe('segments of one shift', () => {
  it('are listed in order of time, and a shift without a split has none', async () => {
    const org = await newOrg(server, 'Segments Org');
    const day = await addServiceType(org, { name: 'Day care' });
    const night = await addServiceType(org, { name: 'Night care' });
    const start = (await serverNow(server)) + DAY;
    const parts = [
      [day.id, start, start + 2 * HOUR],
      [night.id, start + 2 * HOUR, start + 5 * HOUR],
      [day.id, start + 5 * HOUR, start + 8 * HOUR],
    ];
    const split = await addShift(org, start, 8, {
      segments: parts.map(([service_type_id, s, e]) => ({ service_type_id, start_at: iso(s), end_at: iso(e) })),
    });
    const list = ok(await org.get(`/api/shifts/${split.id}/segments`));
    assert.deepEqual(
      list.map(({ service_type_id, start_at, end_at }) => [service_type_id, Date.parse(start_at), Date.parse(end_at)]),
      parts,
    );
    assert.ok(list.every((s) => typeof s.id === 'string' && s.start_at.endsWith('Z')));
    const plain = await addShift(org, start, 8);
    assert.deepEqual(ok(await org.get(`/api/shifts/${plain.id}/segments`)), []);
  });
});
