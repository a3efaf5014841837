// Copying a week: which shifts are copied and how they move in the
// organisation's zone (daylight-saving changes included), duplicates on a
// re-run, carried-over staff and the ones dropped, input and permissions.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { DAY, HOUR, addClient, addLocation, addShift, iso } from './schedule_fixtures.mjs';
import { addServiceType, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { auditOf, dbExec, makeSeries, setShiftStatus } from './staffing_db.mjs';

const server = useServer();

const at = (text) => Date.parse(text);
const copyWeek = (org, source, target, copyAssignments = false) =>
  org.post('/api/shifts/copy-week', {
    source_week_start: source,
    target_week_start: target,
    copy_assignments: copyAssignments,
  });
const shiftsBetween = async (org, from, to) =>
  ok(await org.get(`/api/shifts?from=${encodeURIComponent(iso(from))}&to=${encodeURIComponent(iso(to))}`));
const staffIdsOn = async (org, shiftId) =>
  ok(await org.get(`/api/shifts/${shiftId}/assignments`)).map((a) => a.staff_id).sort();
// The one shift starting exactly at `startMs`, with `hours` length when given.
async function shiftAt(org, startMs, hours) {
  const found = (await shiftsBetween(org, startMs, startMs + 1)).filter(
    (s) => Date.parse(s.start_at) === startMs && (hours === undefined || Date.parse(s.end_at) - startMs === hours * HOUR),
  );
  assert.equal(found.length, 1, `one shift at ${iso(startMs)}: ${JSON.stringify(found)}`);
  return found[0];
}
const setZone = async (org, zone) => ok(await org.put('/api/settings/timezone', { timezone: zone }));

describe('copying a week', () => {
  it('copies the week’s hand-made shifts as drafts, in the organisation’s week, and a re-run copies nothing', async () => {
    const org = await newOrg(server, 'Copy Org');
    await setZone(org, 'America/New_York'); // UTC−5 all January
    const location = await addLocation(org);
    const client = await addClient(org);
    const morning = await addServiceType(org, { name: 'Morning care' });
    const afternoon = await addServiceType(org, { name: 'Afternoon care' });

    const full = await addShift(org, at('2027-01-05T14:00:00.000Z'), 8, {
      location_id: location.id,
      client_id: client.id,
      service_type_id: morning.id,
      notes: 'Bring the keys',
      break_minutes: 30,
      open_for_pickup: true,
      segments: [
        { service_type_id: morning.id, start_at: '2027-01-05T14:00:00.000Z', end_at: '2027-01-05T18:00:00.000Z' },
        { service_type_id: afternoon.id, start_at: '2027-01-05T18:00:00.000Z', end_at: '2027-01-05T22:00:00.000Z' },
      ],
    });
    const firstMinute = await addShift(org, at('2027-01-04T05:00:00.000Z'), 4); // Monday 00:00 local
    setShiftStatus(server, firstMinute.id, 'completed');
    const lastDay = await addShift(org, at('2027-01-11T04:30:00.000Z'), 2, { publish: false }); // Sunday 23:30 local
    const cancelled = await addShift(org, at('2027-01-06T15:00:00.000Z'), 8);
    setShiftStatus(server, cancelled.id, 'cancelled');
    const occurrence = await addShift(org, at('2027-01-07T15:00:00.000Z'), 8);
    makeSeries(server, org.orgId, [occurrence.id]);
    await addShift(org, at('2027-01-04T04:30:00.000Z'), 8); // Sunday 23:30 local of the week before
    await addShift(org, at('2027-01-11T05:00:00.000Z'), 3); // the next week's first minute

    const result = ok(await copyWeek(org, '2027-01-04', '2027-01-11'));
    assert.deepEqual(result, { shifts_created: 3, duplicates_skipped: 0, assignments_copied: 0, assignments_skipped: 0 });

    const copied = [];
    for (const src of [full, firstMinute, lastDay]) {
      const start = Date.parse(src.start_at) + 7 * DAY;
      const hours = (Date.parse(src.end_at) - Date.parse(src.start_at)) / HOUR;
      const copy = await shiftAt(org, start, hours);
      const pick = ({ client_id, service_type_id, location_id, notes, break_minutes, open_for_pickup, min_staff }) =>
        ({ client_id, service_type_id, location_id, notes, break_minutes, open_for_pickup, min_staff });
      assert.deepEqual(pick(copy), pick(src));
      assert.equal(copy.status, 'draft');
      assert.equal(copy.series_id, null);
      assert.notEqual(copy.id, src.id);
      assert.equal(auditOf(server, copy.id, 'created').length, 1);
      copied.push(copy);
    }
    const segments = ok(await org.get(`/api/shifts/${copied[0].id}/segments`));
    assert.deepEqual(
      segments.map((s) => [s.service_type_id, s.start_at, s.end_at]),
      [
        [morning.id, '2027-01-12T14:00:00.000Z', '2027-01-12T18:00:00.000Z'],
        [afternoon.id, '2027-01-12T18:00:00.000Z', '2027-01-12T22:00:00.000Z'],
      ],
    );

    const targetFrom = at('2027-01-11T05:00:00.000Z');
    const before = (await shiftsBetween(org, targetFrom, targetFrom + 7 * DAY)).length;
    const again = ok(await copyWeek(org, '2027-01-04', '2027-01-11', true));
    assert.deepEqual(again, { shifts_created: 0, duplicates_skipped: 3, assignments_copied: 0, assignments_skipped: 0 });
    assert.equal((await shiftsBetween(org, targetFrom, targetFrom + 7 * DAY)).length, before);
  });

  it('keeps the local time of day across a daylight-saving change', async () => {
    const org = await newOrg(server, 'Copy DST Org');
    await setZone(org, 'Europe/London'); // clocks go forward on Sunday 28 March 2027
    await addShift(org, at('2027-03-23T09:00:00.000Z'), 8); // 09:00 GMT
    await addShift(org, at('2027-03-27T22:00:00.000Z'), 7); // Sat 22:00 GMT to Sun 06:00 BST

    ok(await copyWeek(org, '2027-03-22', '2027-03-29'));
    const copy = await shiftAt(org, at('2027-03-30T08:00:00.000Z')); // 09:00 BST
    assert.equal(copy.end_at, '2027-03-30T16:00:00.000Z');
    const night = await shiftAt(org, at('2027-04-03T21:00:00.000Z')); // Sat 22:00 BST
    assert.equal(night.end_at, '2027-04-04T05:00:00.000Z', 'Sun 06:00 BST: eight hours now');

    // and back across the change: both copies land on their originals again
    const back = ok(await copyWeek(org, '2027-03-29', '2027-03-22'));
    assert.deepEqual(back, { shifts_created: 0, duplicates_skipped: 2, assignments_copied: 0, assignments_skipped: 0 });
  });

  it('counts as duplicates only non-cancelled shifts with the same times, location, service type and client', async () => {
    const org = await newOrg(server, 'Copy Duplicates Org');
    const location = await addLocation(org);
    const type = await addServiceType(org, { name: 'Visit' });
    const [ada, ben] = [await addClient(org), await addClient(org, { full_name: 'Ben Client' })];
    const body = { location_id: location.id, service_type_id: type.id, client_id: ada.id };
    const days = ['2027-05-04', '2027-05-05', '2027-05-06', '2027-05-07'];
    for (const d of days) await addShift(org, at(`${d}T09:00:00.000Z`), 8, body);
    const inTarget = (d) => at(`${d}T09:00:00.000Z`) + 7 * DAY;

    await addShift(org, inTarget(days[0]), 8, body); // identical
    await addShift(org, inTarget(days[1]), 8, { ...body, client_id: ben.id }); // another client
    const gone = await addShift(org, inTarget(days[2]), 8, body); // identical but cancelled
    setShiftStatus(server, gone.id, 'cancelled');
    const other = await addShift(org, inTarget(days[3]), 8, { ...body, notes: 'Other notes', publish: false });
    makeSeries(server, org.orgId, [other.id]); // identical but for notes, from a series

    const result = ok(await copyWeek(org, '2027-05-03', '2027-05-10'));
    assert.deepEqual(result, { shifts_created: 2, duplicates_skipped: 2, assignments_copied: 0, assignments_skipped: 0 });
  });

  it('carries staff over, dropping the inactive, those on approved time off that day and those already booked', async () => {
    const org = await newOrg(server, 'Copy Staff Org');
    const names = ['Active', 'Inactive', 'Away', 'Booked', 'Away Other Day', 'Pending Leave', 'Booked Cancelled'];
    const p = {};
    for (const n of names) p[n] = await addStaff(org, { full_name: n });
    const source = await addShift(org, at('2027-02-02T09:00:00.000Z'), 8);
    const second = await addShift(org, at('2027-02-03T09:00:00.000Z'), 8);
    for (const person of Object.values(p)) ok(await org.post(`/api/shifts/${source.id}/assignments`, { staff_id: person.id }));
    ok(await org.post(`/api/shifts/${second.id}/assignments`, { staff_id: p.Active.id }));
    ok(await org.post(`/api/staff/${p.Inactive.id}/deactivate`));
    const timeOff = (person, from, to, status) =>
      dbExec(
        server,
        `INSERT INTO time_off_requests (id, org_id, staff_id, kind, start_date, end_date, status, created_at)
         VALUES ('${crypto.randomUUID()}', '${org.orgId}', '${person.id}', 'vacation', '${from}', '${to}', '${status}', 1)`,
      );
    timeOff(p.Away, '2027-02-08', '2027-02-10', 'approved');
    timeOff(p['Away Other Day'], '2027-02-02', '2027-02-02', 'approved');
    timeOff(p['Pending Leave'], '2027-02-09', '2027-02-09', 'pending');
    const busy = await addShift(org, at('2027-02-09T16:00:00.000Z'), 4);
    ok(await org.post(`/api/shifts/${busy.id}/assignments`, { staff_id: p.Booked.id }));
    const called = await addShift(org, at('2027-02-09T08:00:00.000Z'), 2);
    ok(await org.post(`/api/shifts/${called.id}/assignments`, { staff_id: p['Booked Cancelled'].id }));
    setShiftStatus(server, called.id, 'cancelled');

    const without = ok(await copyWeek(org, '2027-02-01', '2027-02-15', false));
    assert.deepEqual(without, { shifts_created: 2, duplicates_skipped: 0, assignments_copied: 0, assignments_skipped: 0 });
    assert.deepEqual(await staffIdsOn(org, (await shiftAt(org, at('2027-02-16T09:00:00.000Z'))).id), []);

    const result = ok(await copyWeek(org, '2027-02-01', '2027-02-08', true));
    assert.deepEqual(result, { shifts_created: 2, duplicates_skipped: 0, assignments_copied: 5, assignments_skipped: 3 });
    const copy = await shiftAt(org, at('2027-02-09T09:00:00.000Z'), 8);
    assert.deepEqual(
      await staffIdsOn(org, copy.id),
      [p.Active, p['Away Other Day'], p['Pending Leave'], p['Booked Cancelled']].map((s) => s.id).sort(),
    );
    assert.deepEqual(await staffIdsOn(org, (await shiftAt(org, at('2027-02-10T09:00:00.000Z'))).id), [p.Active.id]);
    assert.equal(auditOf(server, copy.id, 'staff_assigned').length, 4);
  });

  describe('input and permissions', () => {
    let org;
    before(async () => {
      org = await newOrg(server, 'Copy Input Org');
      await addShift(org, at('2027-06-08T09:00:00.000Z'), 8);
    });

    it('refuses anything but two real dates and a boolean, writing nothing', async () => {
      const good = { source_week_start: '2027-06-07', target_week_start: '2027-06-14', copy_assignments: true };
      const cases = [
        [{ ...good, source_week_start: '2027-02-30' }, 'source_week_start'],
        [{ ...good, source_week_start: '2027-6-7' }, 'source_week_start'],
        [{ ...good, source_week_start: 20270607 }, 'source_week_start'],
        [{ ...good, target_week_start: '2027-06-14T00:00:00Z' }, 'target_week_start'],
        [{ ...good, target_week_start: null }, 'target_week_start'],
        [{ source_week_start: '2027-06-07' }, 'target_week_start'],
        [{ ...good, copy_assignments: 'yes' }, 'copy_assignments'],
      ];
      for (const [body, member] of cases) refused(await org.post('/api/shifts/copy-week', body), 400, member);
      assert.deepEqual(await shiftsBetween(org, at('2027-06-14T00:00:00.000Z'), at('2027-06-21T00:00:00.000Z')), []);
    });

    it('needs the create permission', async () => {
      const officeUser = await org.member('office_user');
      const r = await copyWeek(officeUser, '2027-06-07', '2027-06-14');
      refused(r, 403);
      assert.match(r.json.error, /Create shifts/);
      const scheduler = await org.member('scheduler');
      assert.equal(ok(await copyWeek(scheduler, '2027-06-07', '2027-06-14')).shifts_created, 1);
      assert.deepEqual(ok(await copyWeek(scheduler, '2027-07-05', '2027-07-12')), {
        shifts_created: 0,
        duplicates_skipped: 0,
        assignments_copied: 0,
        assignments_skipped: 0,
      });
    });
  });
});
