// The time review: shift detail rows over a range (names, staff, worked
// window from clock events), payroll and billing approval, the CSV export, a
// shift's clock events, and marking a no-show.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { decodeJwtPayload, useServer } from './harness.mjs';
import { addServiceType, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { addClient, addLocation, addShift, iso, serverNow, HOUR, DAY } from './schedule_fixtures.mjs';
import { assign, clockEvent, lit, sql } from './review_sql.mjs';

const server = useServer();

// Monday 7 July 2031, 00:00 UTC; the organisation's zone is UTC.
const DAY0 = Date.UTC(2031, 6, 7);
const at = (hours) => DAY0 + hours * HOUR;

// RFC 4180 text to rows of cells.
function parseCsv(text) {
  const rows = [];
  let row = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') {
        cell += '"';
        i++;
      } else if (ch === '"') {
        quoted = false;
      } else {
        cell += ch;
      }
    } else if (ch === '"') {
      quoted = true;
    } else if (ch === ',') {
      row.push(cell);
      cell = '';
    } else if (ch === '\r' && text[i + 1] === '\n') {
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
      i++;
    } else {
      cell += ch;
    }
  }
  assert.equal(cell, '', 'the file ends with a line break');
  assert.equal(row.length, 0);
  return rows;
}

const HEADER = [
  'Shift ID', 'Date', 'Start', 'End', 'Time zone', 'Hours', 'Status', 'Location', 'Client', 'Service type',
  'Staff', 'Actual start', 'Actual end', 'Payroll approved', 'Billing approved', 'Notes',
];

describe('shift review', () => {
  let org;
  let other;
  let office;
  let location;
  let client;
  let care;
  let zoe;
  let adam;
  const shifts = {};

  before(async () => {
    org = await newOrg(server, 'Reviewing Org');
    other = await newOrg(server, 'Other Reviewing Org');
    office = await org.member('office_user');
    location = await addLocation(org, { name: 'Riverside House' });
    client = await addClient(org, { full_name: 'Ada Client' });
    care = await addServiceType(org, { name: 'Care' });
    zoe = await addStaff(org, { full_name: 'Zoe Zed' });
    adam = await addStaff(org, { full_name: 'adam Apple' });

    shifts.day = await addShift(org, at(8), 8, {
      location_id: location.id,
      client_id: client.id,
      service_type_id: care.id,
      notes: 'Bring keys',
    });
    assign(server, org.orgId, shifts.day.id, zoe.id);
    assign(server, org.orgId, shifts.day.id, adam.id);
    const day = (staff, type, hours) => clockEvent(server, org.orgId, shifts.day.id, staff.id, { type, at: at(hours) });
    day(zoe, 'clock_in', 8 + 5 / 60);
    day(adam, 'clock_in', 8 - 2 / 60);
    day(adam, 'break_start', 12);
    day(adam, 'break_end', 12.5);
    day(zoe, 'clock_out', 16 + 2 / 60);
    day(adam, 'clock_out', 16 + 10 / 60);

    shifts.open = await addShift(org, at(10), 4, { open_for_pickup: true });

    shifts.night = await addShift(org, at(20), 8);
    assign(server, org.orgId, shifts.night.id, zoe.id);
    const night = (type, hours) => clockEvent(server, org.orgId, shifts.night.id, zoe.id, { type, at: at(hours) });
    night('clock_in', 20);
    night('clock_out', 23);
    night('clock_in', 23.5); // back in: still clocked in

    shifts.lateStart = await addShift(org, at(-4), 6); // from the evening before
    shifts.cancelled = await addShift(org, at(12), 2);
    sql(server, `UPDATE shifts SET status = 'cancelled' WHERE id = ${lit(shifts.cancelled.id)}`);
    // Outside [DAY0, DAY0 + 1 day): ends at its start, starts at its end, the day before.
    await addShift(org, at(-6), 6);
    await addShift(org, at(24), 6);
    await addShift(org, at(-24 + 8), 8);
    await addShift(other, at(9), 8);
  });

  const details = async (c = org) => ok(await c.get(`/api/shifts/details?from=${iso(DAY0)}&to=${iso(DAY0 + DAY)}`));
  const row = async (id) => (await details()).find((r) => r.shift_id === id);

  describe('detail rows', () => {
    it('list the shifts overlapping the range in start order', async () => {
      const ids = (await details()).map((r) => r.shift_id);
      assert.deepEqual(ids, [shifts.lateStart.id, shifts.day.id, shifts.open.id, shifts.cancelled.id, shifts.night.id]);
      const theirs = await details(other);
      assert.equal(theirs.length, 1, 'another organisation sees only its own');
      assert.ok(!ids.includes(theirs[0].shift_id));
    });

    it('carry names, staff in name order and the worked window', async () => {
      assert.deepEqual(await row(shifts.day.id), {
        shift_id: shifts.day.id,
        start_at: iso(at(8)),
        end_at: iso(at(16)),
        actual_start_at: iso(at(8 - 2 / 60)),
        actual_end_at: iso(at(16 + 10 / 60)),
        status: 'published',
        series_id: null,
        location_id: location.id,
        location_name: 'Riverside House',
        client_name: 'Ada Client',
        service_type_name: 'Care',
        staff_names: 'adam Apple, Zoe Zed',
        notes: 'Bring keys',
        payroll_approved: false,
        billing_approved: false,
        open_for_pickup: false,
      });
    });

    it('leave names and the worked window null where there are none', async () => {
      const open = await row(shifts.open.id);
      for (const key of ['actual_start_at', 'actual_end_at', 'location_id', 'location_name', 'client_name',
        'service_type_name', 'staff_names', 'notes']) {
        assert.equal(open[key], null, key);
      }
      assert.equal(open.open_for_pickup, true);
      assert.equal((await row(shifts.cancelled.id)).status, 'cancelled');
    });

    it('keep the end open while someone is still clocked in', async () => {
      const night = await row(shifts.night.id);
      assert.equal(night.actual_start_at, iso(at(20)));
      assert.equal(night.actual_end_at, null);
    });

    it('refuse a bad range', async () => {
      refused(await org.get(`/api/shifts/details?to=${iso(DAY0)}`), 400, 'from');
      refused(await org.get(`/api/shifts/details?from=${iso(DAY0)}&to=tomorrow`), 400, 'to');
      refused(await org.get(`/api/shifts/details?from=${iso(DAY0)}&to=${iso(DAY0)}`), 400, 'to');
      // At most 400 days, so no single request builds years of rows.
      refused(await org.get(`/api/shifts/details?from=${iso(DAY0)}&to=${iso(DAY0 + 400 * DAY + 1)}`), 400);
      ok(await org.get(`/api/shifts/details?from=${iso(DAY0)}&to=${iso(DAY0 + 400 * DAY)}`));
    });
  });

  describe('approval', () => {
    const updatedEntries = (id) =>
      Number(sql(server, `SELECT COUNT(*) FROM audit_log WHERE record_id = ${lit(id)} AND action = 'updated'`)[0][0]);

    it('sets the chosen flag on every shift, once, with one audit entry per change', async () => {
      const ids = [shifts.day.id, shifts.open.id];
      const before = updatedEntries(shifts.day.id);
      assert.deepEqual(ok(await org.post('/api/shifts/approve', { shift_ids: ids, approval_type: 'payroll', approved: true })), { updated: 2 });
      for (const id of ids) {
        const r = await row(id);
        assert.equal(r.payroll_approved, true);
        assert.equal(r.billing_approved, false);
      }
      assert.equal(updatedEntries(shifts.day.id), before + 1);
      const [[oldData, newData, actor]] = sql(
        server,
        `SELECT old_data, new_data, actor_name FROM audit_log WHERE record_id = ${lit(shifts.day.id)} AND action = 'updated'`,
      );
      assert.equal(JSON.parse(oldData).payroll_approved, false);
      assert.equal(JSON.parse(newData).payroll_approved, true);
      assert.equal(actor, 'Olive Owner');

      // Approving again changes nothing and writes no entry.
      assert.deepEqual(ok(await org.post('/api/shifts/approve', { shift_ids: ids, approval_type: 'payroll', approved: true })), { updated: 0 });
      assert.equal(updatedEntries(shifts.day.id), before + 1);

      const scheduler = await org.member('scheduler');
      ok(await scheduler.post('/api/shifts/approve', { shift_ids: [shifts.open.id], approval_type: 'payroll', approved: false }));
      assert.equal((await row(shifts.open.id)).payroll_approved, false);
    });

    it('refuses bad bodies and unknown ids, writing nothing', async () => {
      const mine = shifts.night.id;
      const theirs = (await addShift(other, at(30), 2)).id;
      const cases = [
        [{ shift_ids: [mine, 'no-such-shift'], approval_type: 'billing', approved: true }, 'shift_ids'],
        [{ shift_ids: [mine, theirs], approval_type: 'billing', approved: true }, 'shift_ids'],
        [{ shift_ids: [], approval_type: 'billing', approved: true }, 'shift_ids'],
        [{ shift_ids: mine, approval_type: 'billing', approved: true }, 'shift_ids'],
        [{ shift_ids: [mine, 7], approval_type: 'billing', approved: true }, 'shift_ids'],
        [{ shift_ids: [mine], approval_type: 'both', approved: true }, 'approval_type'],
        [{ shift_ids: [mine], approved: true }, 'approval_type'],
        [{ shift_ids: [mine], approval_type: 'billing' }, 'approved'],
        [{ shift_ids: [mine], approval_type: 'billing', approved: 'yes' }, 'approved'],
      ];
      for (const [body, member] of cases) refused(await org.post('/api/shifts/approve', body), 400, member);
      assert.equal((await row(mine)).billing_approved, false);
    });

    it('needs shifts.edit', async () => {
      refused(await office.post('/api/shifts/approve', { shift_ids: [shifts.night.id], approval_type: 'billing', approved: true }), 403);
      assert.equal((await row(shifts.night.id)).billing_approved, false);
    });
  });

  describe('CSV export', () => {
    let london;
    let split;
    let dressing;

    before(async () => {
      london = await addLocation(org, { name: 'Thames, "North" Wing', timezone: 'Europe/London' });
      dressing = await addServiceType(org, { name: 'Dressing' });
      // 08:00-16:00 UTC is 09:00-17:00 in London in July (BST).
      split = await addShift(org, at(8), 8, {
        location_id: london.id,
        client_id: client.id,
        service_type_id: care.id,
        notes: '=HYPERLINK("http://x.example")',
        segments: [
          { service_type_id: care.id, start_at: iso(at(8)), end_at: iso(at(12)) },
          { service_type_id: dressing.id, start_at: iso(at(12)), end_at: iso(at(16)) },
        ],
      });
      assign(server, org.orgId, split.id, zoe.id);
      assign(server, org.orgId, split.id, adam.id);
      clockEvent(server, org.orgId, split.id, zoe.id, { type: 'clock_in', at: at(8) });
      clockEvent(server, org.orgId, split.id, zoe.id, { type: 'clock_out', at: at(16.5) });
      clockEvent(server, org.orgId, split.id, adam.id, { type: 'clock_in', at: at(9) });
    });

    const exportCsv = (c, ids) => c.post('/api/shifts/export', { shift_ids: ids });

    it('writes one row per staff member per segment, in each shift zone', async () => {
      const res = await exportCsv(org, [split.id, shifts.open.id, split.id]);
      assert.equal(res.status, 200, res.text);
      assert.equal(res.headers.get('content-type'), 'text/csv; charset=utf-8');
      assert.equal(res.headers.get('content-disposition'), 'attachment; filename="shifts.csv"');
      const rows = parseCsv(res.text);
      assert.deepEqual(rows[0], HEADER);
      const cells = rows.slice(1).map((r) => Object.fromEntries(HEADER.map((h, i) => [h, r[i]])));
      assert.deepEqual(
        cells.map((c) => [c['Shift ID'], c.Staff, c['Service type'], c.Start, c.End, c.Hours]),
        [
          [split.id, 'adam Apple', 'Care', '2031-07-07 09:00', '2031-07-07 13:00', '4.00'],
          [split.id, 'adam Apple', 'Dressing', '2031-07-07 13:00', '2031-07-07 17:00', '4.00'],
          [split.id, 'Zoe Zed', 'Care', '2031-07-07 09:00', '2031-07-07 13:00', '4.00'],
          [split.id, 'Zoe Zed', 'Dressing', '2031-07-07 13:00', '2031-07-07 17:00', '4.00'],
          [shifts.open.id, '', '', '2031-07-07 10:00', '2031-07-07 14:00', '4.00'],
        ],
      );
      const first = cells[0];
      assert.equal(first.Date, '2031-07-07');
      assert.equal(first['Time zone'], 'Europe/London');
      assert.equal(first.Status, 'published');
      assert.equal(first.Location, 'Thames, "North" Wing');
      assert.equal(first.Client, 'Ada Client');
      assert.equal(first['Actual start'], '2031-07-07 10:00');
      assert.equal(first['Actual end'], '', 'adam is still clocked in');
      assert.equal(cells[2]['Actual start'], '2031-07-07 09:00');
      assert.equal(cells[2]['Actual end'], '2031-07-07 17:30');
      assert.equal(first['Payroll approved'], 'No');
      assert.equal(first.Notes, `'=HYPERLINK("http://x.example")`, 'a formula is defused');
      assert.equal(cells[4]['Time zone'], 'UTC');
      // RFC 4180 quoting on the wire.
      assert.ok(res.text.includes('"Thames, ""North"" Wing"'));
      assert.ok(res.text.includes(`"'=HYPERLINK(""http://x.example"")"`));
    });

    it('defuses every formula lead and keeps plain text plain', async () => {
      const notes = ['+1', '-2', '@cmd', 'plain', ' padded '];
      const made = [];
      for (const n of notes) made.push(await addShift(org, at(40), 1, { notes: n }));
      const rows = parseCsv((await exportCsv(org, made.map((s) => s.id))).text).slice(1);
      assert.deepEqual(rows.map((r) => r[15]).sort(), ["'+1", "'-2", "'@cmd", ' padded ', 'plain'].sort());
    });

    it('is open to every role, and refuses unknown ids', async () => {
      ok(await exportCsv(office, [shifts.open.id]));
      const empty = await exportCsv(org, []);
      assert.equal(empty.status, 200);
      assert.deepEqual(parseCsv(empty.text), [HEADER]);
      const theirs = await addShift(other, at(9), 1);
      refused(await exportCsv(org, [shifts.open.id, theirs.id]), 400, 'shift_ids');
      refused(await exportCsv(org, [shifts.open.id, 'nope']), 400, 'shift_ids');
      refused(await org.post('/api/shifts/export', {}), 400, 'shift_ids');
    });
  });

  describe('clock events', () => {
    it('are listed in time order with their corrections', async () => {
      const ownerId = decodeJwtPayload(org.token).sub;
      const s = await addShift(org, at(50), 4);
      const late = clockEvent(server, org.orgId, s.id, zoe.id, { type: 'clock_out', at: at(54) });
      const first = clockEvent(server, org.orgId, s.id, zoe.id, {
        type: 'clock_in',
        at: at(50),
        original: at(50.25),
        adjustedBy: ownerId,
      });
      const unnamed = clockEvent(server, org.orgId, s.id, adam.id, { type: 'clock_in', at: at(51), original: at(51.5) });
      assert.deepEqual(ok(await office.get(`/api/shifts/${s.id}/clock-events`)), [
        {
          id: first,
          staff_id: zoe.id,
          staff_name: 'Zoe Zed',
          event_type: 'clock_in',
          occurred_at: iso(at(50)),
          is_adjusted: true,
          original_occurred_at: iso(at(50.25)),
          adjusted_by_name: 'Olive Owner',
        },
        {
          id: unnamed,
          staff_id: adam.id,
          staff_name: 'adam Apple',
          event_type: 'clock_in',
          occurred_at: iso(at(51)),
          is_adjusted: true,
          original_occurred_at: iso(at(51.5)),
          adjusted_by_name: null,
        },
        {
          id: late,
          staff_id: zoe.id,
          staff_name: 'Zoe Zed',
          event_type: 'clock_out',
          occurred_at: iso(at(54)),
          is_adjusted: false,
          original_occurred_at: null,
          adjusted_by_name: null,
        },
      ]);
      assert.deepEqual(ok(await org.get(`/api/shifts/${shifts.open.id}/clock-events`)), []);
      refused(await other.get(`/api/shifts/${s.id}/clock-events`), 404);
    });
  });

  describe('no-show', () => {
    let now;
    let started;
    before(async () => {
      now = await serverNow(server);
      started = await addShift(org, now - HOUR, 8);
      assign(server, org.orgId, started.id, zoe.id);
      assign(server, org.orgId, started.id, adam.id);
    });

    const status = async (id) => ok(await org.get(`/api/shifts/${id}`)).status;
    const flags = (id) => sql(server, `SELECT staff_id, note FROM shift_no_shows WHERE shift_id = ${lit(id)} ORDER BY staff_id`);

    it('flags the person and marks the shift missed', async () => {
      ok(await org.post(`/api/shifts/${started.id}/no-show`, { staff_id: zoe.id, note: '  Phone off  ' }));
      assert.deepEqual(flags(started.id), [[zoe.id, 'Phone off']]);
      assert.equal(await status(started.id), 'missed');
      const [[newData]] = sql(
        server,
        `SELECT new_data FROM audit_log WHERE record_id = ${lit(started.id)} AND action = 'updated'`,
      );
      assert.deepEqual(JSON.parse(newData).no_show, { staff_id: zoe.id, staff_name: 'Zoe Zed', note: 'Phone off' });

      refused(await org.post(`/api/shifts/${started.id}/no-show`, { staff_id: zoe.id, note: null }), 409);
      ok(await org.post(`/api/shifts/${started.id}/no-show`, { staff_id: adam.id }));
      assert.equal(flags(started.id).length, 2);
      assert.equal(flags(started.id).find(([id]) => id === adam.id)[1], '');
    });

    it('leaves the shift as it is while someone assigned has clocked in', async () => {
      const s = await addShift(org, now - 2 * HOUR, 8);
      assign(server, org.orgId, s.id, zoe.id);
      assign(server, org.orgId, s.id, adam.id);
      clockEvent(server, org.orgId, s.id, adam.id, { type: 'clock_in', at: now - HOUR });
      ok(await org.post(`/api/shifts/${s.id}/no-show`, { staff_id: zoe.id }));
      assert.equal(await status(s.id), 'published');
      const refusal = await org.post(`/api/shifts/${s.id}/no-show`, { staff_id: adam.id });
      refused(refusal, 409);
      assert.match(refusal.json.error, /adam Apple/);
    });

    it('refuses what is not a no-show, writing nothing', async () => {
      const future = await addShift(org, now + DAY, 8);
      assign(server, org.orgId, future.id, zoe.id);
      const gone = await addShift(org, now - HOUR, 2);
      assign(server, org.orgId, gone.id, zoe.id);
      sql(server, `UPDATE shifts SET status = 'cancelled' WHERE id = ${lit(gone.id)}`);
      const fresh = await addShift(org, now - HOUR, 2);
      assign(server, org.orgId, fresh.id, zoe.id);
      const stranger = await addStaff(org, { full_name: 'Sam Stranger' });

      const cases = [
        [future.id, { staff_id: zoe.id }, 409],
        [gone.id, { staff_id: zoe.id }, 409],
        [fresh.id, { staff_id: stranger.id }, 400, 'staff_id'],
        [fresh.id, {}, 400, 'staff_id'],
        [fresh.id, { staff_id: zoe.id, note: 5 }, 400, 'note'],
        [fresh.id, { staff_id: zoe.id, note: 'x'.repeat(1001) }, 400, 'note'],
        ['no-such-shift', { staff_id: zoe.id }, 404],
      ];
      for (const [id, body, code, member] of cases) refused(await org.post(`/api/shifts/${id}/no-show`, body), code, member);
      refused(await office.post(`/api/shifts/${fresh.id}/no-show`, { staff_id: zoe.id }), 403);
      refused(await other.post(`/api/shifts/${fresh.id}/no-show`, { staff_id: zoe.id }), 404);
      for (const s of [future, gone, fresh]) assert.deepEqual(flags(s.id), []);
      assert.equal(await status(fresh.id), 'published');
      assert.equal(await status(future.id), 'published');
    });
  });
});
