// GET /api/financial/summary and /api/financial/timeseries over the
// hand-computed organisation of reporting_fixtures.mjs: every figure to the
// cent, per day, week and month in the organisation's zone, with a rate
// change mid-range, overtime past the weekly limit, a split shift, a shift at
// a location in another zone and the spring-forward week. Managers and owners
// only; another organisation's money never shows.
//
// Hand computation (minutes x rate / 60; "x1.5" marks overtime minutes):
//
// | shift | NY day | minutes | revenue                         | cost                                          |
// |-------|--------|---------|---------------------------------|-----------------------------------------------|
// | S1    | 03-08  | 360     | Harbor 50 x 6 h = 300.00        | Ana Nursing 20 (before 03-10) x 6 = 120.00    |
// | S2    | 03-10  | 300     | Care default 40 x 5 = 200.00    | Ana 22: week at 360, so 240 min regular,      |
// |       |        |         |                                 | 60 over: 22 x 4 + 22 x 1.5 x 1 = 121.00       |
// | S5    | 03-09  | -       | cancelled: nothing              | cancelled: nothing                            |
// | S6    | 03-11  | 120     | London date 03-12: 44 x 2 = 88  | nobody: 0                                     |
// | S3    | 03-13  | 420     | Care 240 min Harbor 50 = 200.00 | Ben (no Nursing: Cooking 18) 72 + 54 = 126.00 |
// |       |        | (DST:   | Cleaning 180 min 30 = 90.00     | Ana week at 660: all over:                    |
// |       |        | 7 h)    |                                 | Care 22 x 4 x 1.5 = 132, Cleaning (her        |
// |       |        |         |                                 | highest, Nursing 22) x 3 x 1.5 = 99 -> 231.00 |
// | S4    | 03-14  | 120     | Cleaning 30 x 2 = 60.00         | Ben 18 x 2 = 36.00 (week at 540: no overtime) |
// | S7    | 03-15  | 600     | Harbor 50 x 10 = 500.00         | Ana new week: 22 x 10 = 220.00                |
// | S8    | 03-16  | 20      | 44 x 1/3 = 14.666...            | Ana week at 600: 22 x 1.5 x 1/3 = 11.00       |
// | S9    | 03-17  | 20      | 44 x 1/3 = 14.666...            | nobody: 0                                     |
// | S10   | 03-18  | 120     | no service type: 0              | nobody: 0                                     |
//
// Totals: revenue 1467.333... -> 1467.33 (rounded once; rounding S8 and S9
// each would give 1467.34), cost 865.00.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import { WEEKS, buildOtherOrg, buildReportingOrg, query } from './reporting_fixtures.mjs';

const server = useServer();

const pick = (rows, keys) => rows.map((r) => Object.fromEntries(keys.map((k) => [k, r[k]])));
const series = (rows) => rows.map((r) => [r.bucket, r.revenue, r.cost]);

describe('financial figures', () => {
  let owner;
  let f;
  before(async () => {
    owner = await newOrg(server, 'Money Care');
    f = await buildReportingOrg(server, owner);
    await buildOtherOrg(await newOrg(server, 'Other Money'));
  });

  it('sums the two weeks by service type, client and staff member, ranked by amount', async () => {
    const s = ok(await owner.get(`/api/financial/summary${query(WEEKS)}`));
    assert.deepEqual(
      [s.revenue, s.cost, s.margin, s.revenue_cents, s.cost_cents, s.margin_cents],
      [1467.33, 865, 602.33, 146733, 86500, 60233],
    );
    assert.deepEqual(pick(s.by_service, ['service_type_id', 'name', 'revenue', 'cost']), [
      { service_type_id: f.care.id, name: 'Care', revenue: 1317.33, cost: 676 },
      { service_type_id: f.cleaning.id, name: 'Cleaning', revenue: 150, cost: 189 },
      { service_type_id: null, name: 'Unspecified', revenue: 0, cost: 0 },
    ]);
    assert.deepEqual(pick(s.by_client, ['client_id', 'name', 'revenue']), [
      { client_id: f.harbor.id, name: 'Harbor Homes', revenue: 1090 },
      { client_id: f.ivy.id, name: 'Ivy Lane', revenue: 377.33 },
    ]);
    assert.deepEqual(pick(s.by_staff, ['staff_id', 'name', 'cost']), [
      { staff_id: f.ana.id, name: 'Ana Alvarez', cost: 703 },
      { staff_id: f.ben.id, name: 'Ben Brooks', cost: 162 },
    ]);
  });

  // [label, range, expected [revenue, cost] of the summary]
  const RANGES = [
    // S2 alone, but S1 earlier that week still counts toward the limit.
    ['a Wednesday in mid-week: earlier minutes of the week count toward overtime',
      { from: '2027-03-10T05:00:00.000Z', to: '2027-03-11T04:59:59.000Z' }, [200, 121]],
    // Sunday 03-14 in New York (a 23-hour day): S4 starts 23:30 and runs into
    // Monday, S3 started on Saturday and runs into Sunday.
    ['the spring-forward Sunday: the overnight shift starting that day counts, the one from Saturday does not',
      { from: '2027-03-14T05:00:00.000Z', to: '2027-03-15T03:59:59.000Z' }, [60, 36]],
    // Thursday 03-11 in New York holds S6 (03-12 in London, at 44 an hour).
    ['a shift elsewhere is priced on its own local date, and counted on the organisation\'s',
      { from: '2027-03-11T05:00:00.000Z', to: '2027-03-12T04:59:59.000Z' }, [88, 0]],
    ['an empty range',
      { from: '2027-04-01T04:00:00.000Z', to: '2027-04-02T03:59:59.000Z' }, [0, 0]],
  ];
  for (const [label, range, [revenue, cost]] of RANGES) {
    it(`sums ${label}`, async () => {
      const s = ok(await owner.get(`/api/financial/summary${query(range)}`));
      assert.deepEqual([s.revenue, s.cost], [revenue, cost]);
    });
  }

  // Every bucket of every size, in the organisation's zone.
  const DAYS = [
    ['2027-03-08', 300, 120], ['2027-03-09', 0, 0], ['2027-03-10', 200, 121], ['2027-03-11', 88, 0],
    ['2027-03-12', 0, 0], ['2027-03-13', 290, 357], ['2027-03-14', 60, 36], ['2027-03-15', 500, 220],
    ['2027-03-16', 14.67, 11], ['2027-03-17', 14.67, 0], ['2027-03-18', 0, 0], ['2027-03-19', 0, 0],
    ['2027-03-20', 0, 0], ['2027-03-21', 0, 0],
  ];
  const BUCKETS = [
    ['day', WEEKS, DAYS],
    // Week two's revenue is rounded once: 500 + 14.666... + 14.666... = 529.33.
    ['week', WEEKS, [['2027-03-08', 938, 634], ['2027-03-15', 529.33, 231]]],
    ['month', WEEKS, [['2027-03-01', 1467.33, 865]]],
    // A range from a Wednesday: the first week bucket is still dated Monday and
    // holds only the shifts of the range; S2's overtime still counts S1.
    ['week', { from: '2027-03-10T05:00:00.000Z', to: '2027-03-17T03:59:59.000Z' },
      [['2027-03-08', 638, 514], ['2027-03-15', 514.67, 231]]],
    // Around the autumn change: empty buckets over 2026-11-01 (a 25-hour day).
    ['day', { from: '2026-10-31T04:00:00.000Z', to: '2026-11-03T04:59:59.000Z' },
      [['2026-10-31', 0, 0], ['2026-11-01', 0, 0], ['2026-11-02', 0, 0]]],
    ['month', { from: '2027-02-15T05:00:00.000Z', to: '2027-04-10T03:59:59.000Z' },
      [['2027-02-01', 0, 0], ['2027-03-01', 1467.33, 865], ['2027-04-01', 0, 0]]],
  ];
  for (const [bucket, range, expected] of BUCKETS) {
    it(`gives ${bucket} buckets from ${range.from}`, async () => {
      const rows = ok(await owner.get(`/api/financial/timeseries${query(range, `&bucket=${bucket}`)}`));
      assert.deepEqual(series(rows), expected);
      for (const r of rows) {
        assert.equal(r.revenue_cents, Math.round(r.revenue * 100));
        assert.equal(r.cost_cents, Math.round(r.cost * 100));
      }
    });
  }

  it('keeps the figures to managers and owners, on the service too', async () => {
    const manager = await owner.member('manager');
    ok(await manager.get(`/api/financial/summary${query(WEEKS)}`));
    for (const role of ['scheduler', 'office_user']) {
      const member = await owner.member(role);
      for (const path of ['/api/financial/summary', '/api/financial/timeseries']) {
        const res = await member.get(`${path}${query(WEEKS, '&bucket=week')}`);
        assert.equal(res.status, 403, `${role} ${path}: ${res.text}`);
      }
    }
  });

  it('refuses an unknown bucket with a sentence', async () => {
    for (const bucket of ['year', 'Day', '']) {
      const res = await owner.get(`/api/financial/timeseries${query(WEEKS, `&bucket=${bucket}`)}`);
      assert.equal(res.status, 400, res.text);
      assert.match(res.json.error, /bucket must be day, week or month/);
    }
  });
});
