// Clock events made and corrected in the office: manual clock-in and
// clock-out with their order rules, the presence list, corrected times and
// removed events, and the shift status and worked window that follow them.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { addClient, addLocation, addShift, iso, serverNow, DAY, HOUR } from './schedule_fixtures.mjs';
import { dbExec, dbRows, lit, sqlValue } from './db_access.mjs';
import { clockEvent } from './review_sql.mjs';

const server = useServer();
const MINUTE = 60_000;

const WHOS_IN_FIELDS = [
  'staff_id', 'full_name', 'employment_type', 'is_clocked_in', 'on_break', 'clocked_in_at', 'device_id',
  'location_name', 'client_name', 'shift_id',
].sort();

// Counts of the rows a refused call must leave alone.
const written = () => ({
  events: Number(sqlValue(server, 'SELECT COUNT(*) FROM clock_events')),
  audit: Number(sqlValue(server, 'SELECT COUNT(*) FROM audit_log')),
  shifts: sqlValue(server, 'SELECT COUNT(*) FROM shifts WHERE status IN (\'in_progress\', \'completed\')'),
});

describe('clock events in the office', () => {
  let org;
  let other;
  let scheduler;
  let clerk;
  let now;
  let place;
  let customer;

  // A published shift under way (started an hour ago) with `people` assigned.
  async function runningShift(people, body = {}) {
    const shift = await addShift(org, now - HOUR, 8, { location_id: place.id, client_id: customer.id, ...body });
    for (const p of people) ok(await org.post(`/api/shifts/${shift.id}/assignments`, { staff_id: p.id }));
    return shift;
  }
  let counter = 0;
  const person = async (name = `Worker ${++counter}`) => addStaff(org, { full_name: name, employment_type: 'casual' });
  const clockIn = (c, staffId, shiftId) =>
    c.post('/api/clock-admin/in', { org_id: org.orgId, staff_id: staffId, ...(shiftId ? { shift_id: shiftId } : {}) });
  const clockOut = (c, staffId, shiftId) =>
    c.post('/api/clock-admin/out', { org_id: org.orgId, staff_id: staffId, ...(shiftId ? { shift_id: shiftId } : {}) });
  const events = async (shiftId) => ok(await org.get(`/api/shifts/${shiftId}/clock-events`));
  const shiftStatus = async (shiftId) => ok(await org.get(`/api/shifts/${shiftId}`)).status;
  const detail = async (shiftId) => {
    const q = `from=${encodeURIComponent(iso(now - DAY))}&to=${encodeURIComponent(iso(now + DAY))}`;
    return ok(await org.get(`/api/shifts/details?${q}`)).find((r) => r.shift_id === shiftId);
  };
  const presence = async (staffId) => ok(await org.get('/api/whos-in')).find((r) => r.staff_id === staffId);

  before(async () => {
    org = await newOrg(server, 'Clock Org');
    other = await newOrg(server, 'Other Clock Org');
    scheduler = await org.member('scheduler');
    clerk = await org.member('office_user');
    now = await serverNow(server);
    place = await addLocation(org, { name: 'Harbour Site' });
    customer = await addClient(org, { full_name: 'Hana Client' });
  });

  describe('manual clock calls', () => {
    // Each sequence runs for a fresh person on a fresh shift; a refused step
    // must write nothing.
    const sequences = [
      { name: 'in then out', steps: [['in', 201], ['out', 201]] },
      { name: 'in twice', steps: [['in', 201], ['in', 409]] },
      { name: 'out without in', steps: [['out', 409]] },
      { name: 'out twice', steps: [['in', 201], ['out', 201], ['out', 409]] },
      { name: 'in again after out', steps: [['in', 201], ['out', 201], ['in', 201]] },
    ];
    for (const { name, steps } of sequences) {
      it(`answers ${name} with ${steps.map(([, s]) => s).join(', ')}`, async () => {
        const worker = await person();
        const shift = await runningShift([worker]);
        const kept = [];
        for (const [step, status] of steps) {
          const before = written();
          const res = await (step === 'in' ? clockIn : clockOut)(scheduler, worker.id, shift.id);
          assert.equal(res.status, status, `${step}: ${res.text}`);
          if (status === 201) {
            kept.push(step === 'in' ? 'clock_in' : 'clock_out');
            assert.equal(res.json.event_type, kept.at(-1));
            assert.equal(res.json.staff_id, worker.id);
            assert.equal(res.json.is_adjusted, false);
          } else {
            assert.match(res.json.error, new RegExp(`^${worker.full_name} is (already|not) clocked in\\.$`));
            assert.deepEqual(written(), before);
          }
          await server.advanceClock(60);
        }
        assert.deepEqual((await events(shift.id)).map((e) => e.event_type), kept);
      });
    }

    it('clocks out of the shift the person clocked into, and no other', async () => {
      const worker = await person();
      const first = await runningShift([worker]);
      const second = await runningShift([worker]);
      ok(await clockIn(scheduler, worker.id, first.id), 201);
      refused(await clockOut(scheduler, worker.id, second.id), 409);
      ok(await clockOut(scheduler, worker.id), 201);
      assert.deepEqual((await events(first.id)).map((e) => e.event_type), ['clock_in', 'clock_out']);
      assert.deepEqual(await events(second.id), []);
    });

    it('refuses shifts that cannot be clocked into and people not on them', async () => {
      const worker = await person();
      const stranger = await person();
      const draft = await runningShift([worker], { publish: false });
      const cancelled = await runningShift([worker]);
      ok(await org.del(`/api/shifts/${cancelled.id}`));
      assert.equal(await shiftStatus(cancelled.id), 'cancelled');
      const open = await runningShift([worker]);
      const before = written();
      refused(await clockIn(scheduler, worker.id, draft.id), 409);
      refused(await clockIn(scheduler, worker.id, cancelled.id), 409);
      refused(await clockIn(scheduler, stranger.id, open.id), 409);
      refused(await scheduler.post('/api/clock-admin/in', {}), 400, 'staff_id');
      refused(await scheduler.post('/api/clock-admin/in', { org_id: other.orgId, staff_id: worker.id }), 403);
      assert.deepEqual(written(), before);
    });

    it("answers 404 for another organisation's staff member or shift and writes nothing", async () => {
      const mine = await person();
      const theirs = await addStaff(other, { full_name: 'Their Worker' });
      const theirShift = await addShift(other, now - HOUR, 8);
      ok(await other.post(`/api/shifts/${theirShift.id}/assignments`, { staff_id: theirs.id }));
      ok(await other.post('/api/clock-admin/in', { staff_id: theirs.id }), 201);
      const before = written();
      refused(await clockIn(org, theirs.id), 404);
      refused(await clockOut(org, theirs.id), 404);
      refused(await clockIn(org, mine.id, theirShift.id), 404);
      refused(await clockOut(org, mine.id, theirShift.id), 404);
      refused(await clockIn(org, 'no-such-staff'), 404);
      assert.deepEqual(written(), before);
      assert.equal((await presence(mine.id)).is_clocked_in, false);
    });

    it('attaches a clock-in that names no shift to the shift under way, else one starting within 30 minutes', async () => {
      const t = await serverNow(server);
      const cases = [
        { name: 'under way beats starting soon', starts: [-2 * HOUR, 10 * MINUTE], picked: 0 },
        { name: 'starting in 25 minutes', starts: [25 * MINUTE], picked: 0 },
        { name: 'the sooner of two upcoming', starts: [29 * MINUTE, 5 * MINUTE], picked: 1 },
        { name: 'nothing within the window', starts: [45 * MINUTE, -9 * HOUR], picked: null },
      ];
      for (const c of cases) {
        const worker = await person();
        const shifts = [];
        for (const start of c.starts) {
          const s = await addShift(org, t + start, 8);
          ok(await org.post(`/api/shifts/${s.id}/assignments`, { staff_id: worker.id }));
          shifts.push(s);
        }
        ok(await clockIn(scheduler, worker.id), 201);
        const expected = c.picked === null ? null : shifts[c.picked].id;
        assert.equal((await presence(worker.id)).shift_id, expected, c.name);
        ok(await clockOut(scheduler, worker.id), 201);
        const [attached] = dbRows(
          server,
          `SELECT shift_id FROM clock_events WHERE staff_id = ${lit(worker.id)} AND event_type = 'clock_out'`,
        );
        assert.equal(attached.shift_id, expected, `${c.name}: the clock-out closes the same shift`);
      }
    });

    it('records each call in the audit log under its author', async () => {
      const worker = await person();
      const res = ok(await clockIn(scheduler, worker.id), 201);
      const [entry] = dbRows(
        server,
        `SELECT actor_name, action, table_name, old_data, new_data FROM audit_log WHERE record_id = ${lit(res.id)}`,
      );
      assert.equal(entry.action, 'created');
      assert.equal(entry.table_name, 'clock_events');
      assert.equal(entry.old_data, null);
      assert.deepEqual(JSON.parse(entry.new_data), {
        id: res.id,
        staff_id: worker.id,
        shift_id: null,
        event_type: 'clock_in',
        occurred_at: res.occurred_at,
        original_occurred_at: null,
        adjusted_by: null,
        device_id: null,
      });
      ok(await clockOut(scheduler, worker.id), 201);
    });
  });

  describe("who's in", () => {
    it('lists every active staff member with their presence, a manual clock-in carrying no device', async () => {
      const manual = await person('Mia Manual');
      const phone = await person('Pat Phone');
      const resting = await person('Rita Rest');
      const absent = await person('Nina Notin');
      const gone = await person('Gus Gone');
      ok(await org.post(`/api/staff/${gone.id}/deactivate`));
      const shift = await runningShift([manual, phone, resting]);
      const inAt = Date.parse(ok(await clockIn(scheduler, manual.id, shift.id), 201).occurred_at);
      clockEvent(server, org.orgId, shift.id, phone.id, { type: 'clock_in', at: inAt - 30 * MINUTE });
      dbExec(server, `UPDATE clock_events SET device_id = 'phone-7' WHERE staff_id = ${lit(phone.id)}`);
      clockEvent(server, org.orgId, shift.id, resting.id, { type: 'clock_in', at: inAt - 50 * MINUTE });
      clockEvent(server, org.orgId, shift.id, resting.id, { type: 'break_start', at: inAt - 5 * MINUTE });

      const rows = ok(await clerk.get('/api/whos-in'));
      for (const row of rows) assert.deepEqual(Object.keys(row).sort(), WHOS_IN_FIELDS);
      assert.equal(rows.find((r) => r.staff_id === gone.id), undefined, 'inactive staff are not listed');
      const where = { shift_id: shift.id, location_name: 'Harbour Site', client_name: 'Hana Client' };
      assert.deepEqual(rows.find((r) => r.staff_id === manual.id), {
        staff_id: manual.id, full_name: 'Mia Manual', employment_type: 'casual', is_clocked_in: true, on_break: false,
        clocked_in_at: iso(inAt), device_id: null, ...where,
      });
      assert.deepEqual(rows.find((r) => r.staff_id === phone.id), {
        staff_id: phone.id, full_name: 'Pat Phone', employment_type: 'casual', is_clocked_in: true, on_break: false,
        clocked_in_at: iso(inAt - 30 * MINUTE), device_id: 'phone-7', ...where,
      });
      assert.deepEqual(rows.find((r) => r.staff_id === resting.id), {
        staff_id: resting.id, full_name: 'Rita Rest', employment_type: 'casual', is_clocked_in: true, on_break: true,
        clocked_in_at: iso(inAt - 50 * MINUTE), device_id: null, ...where,
      });
      assert.deepEqual(rows.find((r) => r.staff_id === absent.id), {
        staff_id: absent.id, full_name: 'Nina Notin', employment_type: 'casual', is_clocked_in: false, on_break: false,
        clocked_in_at: null, device_id: null, shift_id: null, location_name: null, client_name: null,
      });

      // Clocking out of a break ends it; the last clock-in stays known.
      ok(await clockOut(scheduler, resting.id), 201);
      assert.deepEqual(
        { ...(await presence(resting.id)) },
        { ...rows.find((r) => r.staff_id === resting.id), is_clocked_in: false, on_break: false },
      );
      assert.equal(ok(await other.get('/api/whos-in')).find((r) => r.staff_id === manual.id), undefined);
    });
  });

  describe('corrections', () => {
    it('keeps the first-recorded time and names who corrected it', async () => {
      const worker = await person();
      const shift = await runningShift([worker]);
      const clockedIn = ok(await clockIn(scheduler, worker.id, shift.id), 201);
      await server.advanceClock(3600);
      ok(await clockOut(scheduler, worker.id, shift.id), 201);
      const first = Date.parse(clockedIn.occurred_at);

      const adjusted = ok(await scheduler.post(`/api/clock-events/${clockedIn.id}/adjust`, { new_time: iso(first - 10 * MINUTE) }));
      const expected = {
        id: clockedIn.id, staff_id: worker.id, staff_name: worker.full_name, event_type: 'clock_in',
        occurred_at: iso(first - 10 * MINUTE), is_adjusted: true, original_occurred_at: iso(first),
        adjusted_by_name: 'Mo scheduler',
      };
      assert.deepEqual(adjusted, expected);
      // A second correction by someone else keeps the first-recorded time.
      ok(await org.post(`/api/clock-events/${clockedIn.id}/adjust`, { new_time: iso(first - 20 * MINUTE) }));
      assert.deepEqual((await events(shift.id))[0], {
        ...expected, occurred_at: iso(first - 20 * MINUTE), adjusted_by_name: 'Olive Owner',
      });
      assert.equal((await detail(shift.id)).actual_start_at, iso(first - 20 * MINUTE));

      const [entry] = dbRows(
        server,
        `SELECT action, old_data, new_data FROM audit_log WHERE record_id = ${lit(clockedIn.id)} AND action = 'updated' ` +
          `ORDER BY created_at, new_data LIMIT 1`,
      );
      assert.equal(JSON.parse(entry.old_data).occurred_at, iso(first));
      assert.equal(JSON.parse(entry.new_data).original_occurred_at, iso(first));
    });

    it('refuses a time out of order, in the future or unreadable, and writes nothing', async () => {
      const worker = await person();
      const shift = await runningShift([worker]);
      const clockedIn = ok(await clockIn(scheduler, worker.id, shift.id), 201);
      await server.advanceClock(600);
      const clockedOut = ok(await clockOut(scheduler, worker.id, shift.id), 201);
      const before = written();
      const adjust = (id, body) => scheduler.post(`/api/clock-events/${id}/adjust`, body);
      refused(await adjust(clockedIn.id, { new_time: iso(Date.parse(clockedOut.occurred_at) + 1) }), 409);
      refused(await adjust(clockedOut.id, { new_time: iso(Date.parse(clockedIn.occurred_at) - 1) }), 409);
      refused(await adjust(clockedOut.id, { new_time: iso((await serverNow(server)) + MINUTE) }), 400);
      refused(await adjust(clockedOut.id, { new_time: 'yesterday' }), 400, 'new_time');
      refused(await adjust(clockedOut.id, {}), 400, 'new_time');
      refused(await adjust('no-such-event', { new_time: clockedIn.occurred_at }), 404);
      assert.deepEqual(written(), before);
      // Equal to a neighbour keeps the order.
      ok(await adjust(clockedOut.id, { new_time: clockedIn.occurred_at }));
      assert.deepEqual((await events(shift.id)).map((e) => e.event_type), ['clock_in', 'clock_out']);
    });

    it("answers 404 for another organisation's event and changes nothing", async () => {
      const theirs = await addStaff(other, { full_name: 'Their Other Worker' });
      const event = ok(await other.post('/api/clock-admin/in', { staff_id: theirs.id }), 201);
      const before = written();
      refused(await org.post(`/api/clock-events/${event.id}/adjust`, { new_time: event.occurred_at }), 404);
      refused(await org.del(`/api/clock-events/${event.id}`), 404);
      assert.deepEqual(written(), before);
    });
  });

  describe('shift status and worked window', () => {
    it('is in progress from the first clock-in and completed once everyone assigned is out', async () => {
      const ann = await person('Ann Early');
      const ben = await person('Ben Later');
      const shift = await runningShift([ann, ben]);
      assert.equal(await shiftStatus(shift.id), 'published');

      const annIn = ok(await clockIn(scheduler, ann.id, shift.id), 201);
      assert.equal(await shiftStatus(shift.id), 'in_progress');
      await server.advanceClock(600);
      const benIn = ok(await clockIn(scheduler, ben.id), 201);
      await server.advanceClock(3600);
      const annOut = ok(await clockOut(scheduler, ann.id), 201);
      assert.equal(await shiftStatus(shift.id), 'in_progress', 'Ben is still in');
      assert.deepEqual(await detail(shift.id).then((d) => [d.actual_start_at, d.actual_end_at]), [annIn.occurred_at, null]);

      await server.advanceClock(600);
      const benOut = ok(await clockOut(scheduler, ben.id, shift.id), 201);
      assert.equal(await shiftStatus(shift.id), 'completed');
      assert.deepEqual(await detail(shift.id).then((d) => [d.actual_start_at, d.actual_end_at]), [annIn.occurred_at, benOut.occurred_at]);

      // Removing events moves the status and the window back.
      ok(await scheduler.del(`/api/clock-events/${benOut.id}`));
      assert.equal(await shiftStatus(shift.id), 'in_progress');
      assert.deepEqual(await detail(shift.id).then((d) => [d.actual_start_at, d.actual_end_at]), [annIn.occurred_at, null]);
      assert.equal((await presence(ben.id)).is_clocked_in, true);
      for (const e of [annIn, annOut, benIn]) ok(await scheduler.del(`/api/clock-events/${e.id}`));
      assert.deepEqual(await events(shift.id), []);
      assert.equal(await shiftStatus(shift.id), 'published');
      assert.deepEqual(await detail(shift.id).then((d) => [d.actual_start_at, d.actual_end_at]), [null, null]);
      refused(await scheduler.del(`/api/clock-events/${annIn.id}`), 404);

      const statusChanges = dbRows(
        server,
        `SELECT old_data, new_data FROM audit_log WHERE record_id = ${lit(shift.id)} AND action = 'updated'`,
      )
        .map((r) => [JSON.parse(r.old_data).status, JSON.parse(r.new_data).status])
        .filter(([a, b]) => a !== b);
      assert.deepEqual(statusChanges.sort(), [
        ['completed', 'in_progress'],
        ['in_progress', 'completed'],
        ['in_progress', 'published'],
        ['published', 'in_progress'],
      ]);
      const deleted = dbRows(server, `SELECT record_id FROM audit_log WHERE table_name = 'clock_events' AND action = 'deleted'`);
      for (const e of [annIn, annOut, benIn, benOut]) assert.ok(deleted.some((d) => d.record_id === e.id), e.id);
    });

    it('completes a shift without waiting for someone flagged as a no-show, and a late clock-in rules the flag out', async () => {
      const came = await person();
      const missing = await person();
      const shift = await runningShift([came, missing]);
      ok(await org.post(`/api/shifts/${shift.id}/no-show`, { staff_id: missing.id }));
      assert.equal(await shiftStatus(shift.id), 'missed');
      ok(await clockIn(scheduler, came.id, shift.id), 201);
      assert.equal(await shiftStatus(shift.id), 'in_progress');
      await server.advanceClock(600);
      ok(await clockOut(scheduler, came.id, shift.id), 201);
      assert.equal(await shiftStatus(shift.id), 'completed');
    });
  });

  it('refuses the clock calls and corrections to a role without the shift editing key', async () => {
    const worker = await person();
    const idle = await person();
    const event = ok(await clockIn(scheduler, worker.id), 201);
    const before = written();
    refused(await clockIn(clerk, idle.id), 403);
    refused(await clockOut(clerk, worker.id), 403);
    refused(await clerk.post(`/api/clock-events/${event.id}/adjust`, { new_time: event.occurred_at }), 403);
    refused(await clerk.del(`/api/clock-events/${event.id}`), 403);
    assert.deepEqual(written(), before);
    ok(await clerk.get('/api/whos-in'));
  });
});
