// The five reports (GET /api/reports/*) over the hand-computed organisation of
// reporting_fixtures.mjs, and the range rules every report, money figure and
// audit read shares. A shift belongs to the range its start lies in (both
// ends included), so an overnight shift counts wholly on the day it starts.
//
// Hand computation over the two weeks (minutes are scheduled end - start):
//
// | report          | rows                                                            |
// |-----------------|-----------------------------------------------------------------|
// | staff hours     | Ana: S1 360 + S2 300 (draft) + S3 420 + S7 600 + S8 20 = 1700   |
// |                 |      min, 5 shifts, 28.33 h (S5 is cancelled)                   |
// |                 | Ben: S3 420 + S4 120 = 540 min, 2 shifts, 9 h                   |
// | client visits   | Harbor: S1 360 + S3 420 + S7 600 = 1380 min, 3 visits, 23 h     |
// |                 | Ivy: S2 300 + S4 120 + S6 120 + S8 20 + S9 20 = 580, 5, 9.67 h  |
// | unfilled shifts | S6 0 of 1, S7 1 of 2, S9 0 of 1 (S10 is a draft)                |
// | shift roster    | S1 S2 S6 S3 S4 S7 S8 S9 S10 by start, S5 left out               |
// | shift variance  | S1 (in 08:58, out 15:25), S3 (Ana still in: no end)             |
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import { clockEvent } from './review_sql.mjs';
import { WEEKS, buildOtherOrg, buildReportingOrg, query } from './reporting_fixtures.mjs';

const server = useServer();

const at = (text) => Date.parse(text);
const pick = (rows, keys) => rows.map((r) => Object.fromEntries(keys.map((k) => [k, r[k]])));

describe('reports', () => {
  let owner;
  let f;
  let other;
  before(async () => {
    owner = await newOrg(server, 'Report Care');
    f = await buildReportingOrg(server, owner);
    other = await buildOtherOrg(await newOrg(server, 'Other Reports'));
    const { S1, S3 } = f.shifts;
    clockEvent(server, owner.orgId, S1.id, f.ana.id, { type: 'clock_in', at: at('2027-03-08T13:58:00.000Z') });
    clockEvent(server, owner.orgId, S1.id, f.ana.id, { type: 'break_start', at: at('2027-03-08T17:00:00.000Z') });
    clockEvent(server, owner.orgId, S1.id, f.ana.id, { type: 'break_end', at: at('2027-03-08T17:30:00.000Z') });
    clockEvent(server, owner.orgId, S1.id, f.ana.id, { type: 'clock_out', at: at('2027-03-08T20:25:00.000Z') });
    clockEvent(server, owner.orgId, S3.id, f.ana.id, { type: 'clock_in', at: at('2027-03-14T02:55:00.000Z') });
    clockEvent(server, owner.orgId, S3.id, f.ben.id, { type: 'clock_in', at: at('2027-03-14T03:05:00.000Z') });
    clockEvent(server, owner.orgId, S3.id, f.ben.id, { type: 'clock_out', at: at('2027-03-14T10:00:00.000Z') });
  });

  const get = async (report, range = WEEKS) => ok(await owner.get(`/api/reports/${report}${query(range)}`));

  it('gives each staff member their shifts and scheduled hours', async () => {
    assert.deepEqual(pick(await get('staff-hours'), ['staff_id', 'full_name', 'shift_count', 'total_minutes', 'total_hours']), [
      { staff_id: f.ana.id, full_name: 'Ana Alvarez', shift_count: 5, total_minutes: 1700, total_hours: 28.33 },
      { staff_id: f.ben.id, full_name: 'Ben Brooks', shift_count: 2, total_minutes: 540, total_hours: 9 },
    ]);
  });

  it('gives each client their visits and hours', async () => {
    assert.deepEqual(pick(await get('client-visits'), ['client_id', 'client_name', 'shift_count', 'total_minutes', 'total_hours']), [
      { client_id: f.harbor.id, client_name: 'Harbor Homes', shift_count: 3, total_minutes: 1380, total_hours: 23 },
      { client_id: f.ivy.id, client_name: 'Ivy Lane', shift_count: 5, total_minutes: 580, total_hours: 9.67 },
    ]);
  });

  it('lists published shifts with fewer staff than their minimum', async () => {
    const { S6, S7, S9 } = f.shifts;
    assert.deepEqual(await get('unfilled-shifts'), [
      { shift_id: S6.id, start_at: S6.start_at, end_at: S6.end_at, min_staff: 1, assigned_count: 0, client_name: 'Ivy Lane', service_type_name: 'Care', location_name: 'London Office' },
      { shift_id: S7.id, start_at: S7.start_at, end_at: S7.end_at, min_staff: 2, assigned_count: 1, client_name: 'Harbor Homes', service_type_name: 'Care', location_name: null },
      { shift_id: S9.id, start_at: S9.start_at, end_at: S9.end_at, min_staff: 1, assigned_count: 0, client_name: 'Ivy Lane', service_type_name: 'Care', location_name: null },
    ]);
  });

  it('lists the roster by start, cancelled shifts left out, staff names in name order', async () => {
    const rows = await get('shift-roster');
    const s = f.shifts;
    assert.deepEqual(rows.map((r) => r.shift_id), [s.S1, s.S2, s.S6, s.S3, s.S4, s.S7, s.S8, s.S9, s.S10].map((x) => x.id));
    const byId = new Map(rows.map((r) => [r.shift_id, r]));
    assert.deepEqual(byId.get(s.S3.id), {
      shift_id: s.S3.id,
      start_at: '2027-03-14T03:00:00.000Z',
      end_at: '2027-03-14T10:00:00.000Z',
      status: 'published',
      client_name: 'Harbor Homes',
      service_type_name: 'Care',
      location_name: null,
      staff_names: 'Ana Alvarez, Ben Brooks',
    });
    assert.deepEqual(
      pick([byId.get(s.S2.id), byId.get(s.S10.id)], ['status', 'client_name', 'service_type_name', 'staff_names']),
      [
        { status: 'draft', client_name: 'Ivy Lane', service_type_name: 'Care', staff_names: 'Ana Alvarez' },
        { status: 'draft', client_name: null, service_type_name: null, staff_names: null },
      ],
    );
  });

  it('gives the worked window of the shifts with clock data', async () => {
    const { S1, S3 } = f.shifts;
    assert.deepEqual(await get('shift-variance'), [
      {
        shift_id: S1.id, start_at: S1.start_at, end_at: S1.end_at,
        actual_start_at: '2027-03-08T13:58:00.000Z', actual_end_at: '2027-03-08T20:25:00.000Z',
        client_name: 'Harbor Homes', staff_names: 'Ana Alvarez', scheduled_minutes: 360, scheduled_hours: 6,
      },
      {
        shift_id: S3.id, start_at: S3.start_at, end_at: S3.end_at,
        actual_start_at: '2027-03-14T02:55:00.000Z', actual_end_at: null,
        client_name: 'Harbor Homes', staff_names: 'Ana Alvarez, Ben Brooks', scheduled_minutes: 420, scheduled_hours: 7,
      },
    ]);
  });

  // Sunday 2027-03-14 in New York, 00:00:00 EST to 23:59:59 EDT: S3 started on
  // Saturday evening and runs into it, S4 starts late on it and runs into Monday.
  const SUNDAY = { from: '2027-03-14T05:00:00.000Z', to: '2027-03-15T03:59:59.000Z' };
  const EDGES = [
    ['shift-roster', (rows) => rows.map((r) => r.shift_id), () => [f.shifts.S4.id]],
    ['staff-hours', (rows) => pick(rows, ['full_name', 'shift_count', 'total_minutes']), () => [{ full_name: 'Ben Brooks', shift_count: 1, total_minutes: 120 }]],
    ['client-visits', (rows) => pick(rows, ['client_name', 'shift_count', 'total_minutes']), () => [{ client_name: 'Ivy Lane', shift_count: 1, total_minutes: 120 }]],
    ['shift-variance', (rows) => rows.map((r) => r.shift_id), () => []],
    // A range that is one instant: S4's start.
    ['shift-roster', (rows) => rows.map((r) => r.shift_id), () => [f.shifts.S4.id], { from: '2027-03-15T03:30:00.000Z', to: '2027-03-15T03:30:00.000Z' }],
  ];
  for (const [report, shape, expected, range = SUNDAY] of EDGES) {
    it(`counts overnight shifts on the day they start: ${report} from ${range.from}`, async () => {
      assert.deepEqual(shape(await get(report, range)), expected());
    });
  }

  it("never shows another organisation's shifts, people or clients", async () => {
    for (const report of ['staff-hours', 'client-visits', 'unfilled-shifts', 'shift-roster', 'shift-variance']) {
      const text = JSON.stringify(await get(report));
      assert.doesNotMatch(text, /Zed/, report);
      assert.ok(!text.includes(other.shift.id), report);
    }
  });

  it('lets every office role read the reports', async () => {
    for (const role of ['manager', 'scheduler', 'office_user']) {
      const member = await owner.member(role);
      const rows = ok(await member.get(`/api/reports/staff-hours${query(WEEKS)}`));
      assert.equal(rows.length, 2, role);
    }
  });

  // Every read over a range, and the bad ranges each refuses with a sentence.
  const RANGE_READS = [
    '/api/reports/staff-hours', '/api/reports/client-visits', '/api/reports/unfilled-shifts',
    '/api/reports/shift-roster', '/api/reports/shift-variance', '/api/financial/summary',
    '/api/financial/timeseries', '/api/audit-log',
  ];
  const DAY = 86_400_000;
  const iso = (ms) => new Date(ms).toISOString();
  const start = at('2027-01-01T00:00:00.000Z');
  const BAD_RANGES = [
    ['no from', `?to=${iso(start)}`, /from must be an ISO-8601 instant/],
    ['no to', `?from=${iso(start)}`, /to must be an ISO-8601 instant/],
    ['a from that is no instant', `?from=2027-01-01&to=${iso(start)}`, /from must be an ISO-8601 instant/],
    ['a to that is no instant', `?from=${iso(start)}&to=tomorrow`, /to must be an ISO-8601 instant/],
    ['from after to', query({ from: iso(start + 1), to: iso(start) }), /from must not be after to/],
    ['401 days', query({ from: iso(start), to: iso(start + 401 * DAY) }), /at most 400 days/],
    ['400 days and a millisecond', query({ from: iso(start), to: iso(start + 400 * DAY + 1) }), /at most 400 days/],
  ];
  it('refuses a bad range on every range read with a sentence, and takes 400 days', async () => {
    for (const path of RANGE_READS) {
      for (const [label, q, sentence] of BAD_RANGES) {
        const res = await owner.get(`${path}${q}`);
        assert.equal(res.status, 400, `${path} with ${label}: ${res.text}`);
        assert.match(res.json.error, sentence, `${path} with ${label}`);
      }
      ok(await owner.get(`${path}${query({ from: iso(start), to: iso(start + 400 * DAY) })}`));
    }
  });
});
