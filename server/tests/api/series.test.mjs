// Recurring series: POST /api/series stores the series and queues its
// generation; GET /api/jobs/{id} reports on the job; the occurrences appear in
// the schedule at their local time of day, in the series' zone, for the next
// 90 days.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { useServer } from './harness.mjs';
import { DAY, HOUR, addClient, addLocation, iso, moveClockTo, serverNow } from './schedule_fixtures.mjs';
import { addServiceType, newOrg, ok, refused } from './staff_fixtures.mjs';
import {
  WINDOW_DAYS,
  addSeries,
  dbCount,
  dbRows,
  listShifts,
  nextOffsetChange,
  ofSeries,
  quote,
  seriesBody,
  utcOffsetMinutes,
  waitForJob,
  wallClock,
} from './series_fixtures.mjs';

const server = useServer();

const dayOf = (ms, zone) => wallClock(ms, zone).slice(0, 10);
const timeOf = (ms, zone) => wallClock(ms, zone).slice(11);
const nextDay = (ymd) => new Date(Date.parse(`${ymd}T00:00:00Z`) + DAY).toISOString().slice(0, 10);

// Occurrences follow each other one local day apart, all at the same local times.
function assertDailyAt(shifts, zone, start, end) {
  for (const [i, s] of shifts.entries()) {
    assert.equal(timeOf(Date.parse(s.start_at), zone), start, `start of ${s.start_at}`);
    assert.equal(timeOf(Date.parse(s.end_at), zone), end, `end of ${s.end_at}`);
    if (i > 0) {
      assert.equal(dayOf(Date.parse(s.start_at), zone), nextDay(dayOf(Date.parse(shifts[i - 1].start_at), zone)));
    }
  }
}

describe('creating a series', () => {
  let org;
  before(async () => {
    org = await newOrg(server, 'Series Org');
  });

  test('a daily series fills the next 90 days at its local time and copies its template', async () => {
    const zone = 'America/Chicago';
    const place = await addLocation(org, { name: 'Chicago Loop', timezone: zone });
    const client = await addClient(org);
    const care = await addServiceType(org, { name: 'Home care' });
    const before = await serverNow(server);
    const created = ok(
      await org.post(
        '/api/series',
        seriesBody(org.orgId, {
          location_id: place.id,
          client_id: client.id,
          service_type_id: care.id,
          notes: 'Bring the keys',
          break_minutes: 30,
          min_staff: 2,
          publish: false,
        }),
      ),
      202,
    );
    assert.equal(typeof created.job_id, 'string');
    assert.equal(typeof created.series_id, 'string');
    assert.deepEqual(await waitForJob(org, created.job_id), { status: 'completed', error: null });
    const after = await serverNow(server);

    const shifts = ofSeries(await listShifts(org, before - 2 * DAY, after + (WINDOW_DAYS + 2) * DAY), created.series_id);
    assert.ok(shifts.length >= WINDOW_DAYS && shifts.length <= WINDOW_DAYS + 1, `${shifts.length} occurrences`);
    // The first day is today in the series' zone; the last starts inside the window.
    assert.equal(dayOf(Date.parse(shifts[0].start_at), zone), dayOf(before, zone));
    const last = Date.parse(shifts.at(-1).start_at);
    assert.ok(last < after + WINDOW_DAYS * DAY, `last ${iso(last)}`);
    assert.ok(last + DAY + HOUR >= before + WINDOW_DAYS * DAY, `last ${iso(last)} leaves a day out`);
    assertDailyAt(shifts, zone, '09:00', '17:00');
    for (const s of shifts) {
      assert.deepEqual(
        {
          status: s.status,
          client_id: s.client_id,
          service_type_id: s.service_type_id,
          location_id: s.location_id,
          notes: s.notes,
          break_minutes: s.break_minutes,
          min_staff: s.min_staff,
          open_for_pickup: s.open_for_pickup,
        },
        {
          status: 'draft',
          client_id: client.id,
          service_type_id: care.id,
          location_id: place.id,
          notes: 'Bring the keys',
          break_minutes: 30,
          min_staff: 2,
          open_for_pickup: false,
        },
      );
    }

    // One audit entry for the series by its creator; none per occurrence.
    const audit = dbRows(
      server,
      `SELECT action, table_name, actor_user_id IS NOT NULL FROM audit_log WHERE record_id = ${quote(created.series_id)}`,
    );
    assert.deepEqual(audit.map((r) => r.slice(0, 2)), [['created', 'series']]);
    assert.ok(['1', 't', 'true'].includes(audit[0][2]));
    const stored = JSON.parse(
      dbRows(server, `SELECT new_data FROM audit_log WHERE record_id = ${quote(created.series_id)}`)[0][0],
    );
    assert.equal(stored.rrule, 'FREQ=DAILY');
    assert.equal(stored.start_time, '09:00:00');
    assert.equal(stored.min_staff, 2);
    const ids = shifts.map((s) => quote(s.id)).join(',');
    assert.equal(dbCount(server, `SELECT COUNT(*) FROM audit_log WHERE record_id IN (${ids})`), 0);

    // Its creator hears once that the shifts are ready, with their number.
    const notes = dbRows(
      server,
      `SELECT n.title, n.body FROM notifications n JOIN users u ON u.id = n.user_id WHERE u.email = ${quote(org.email)}`,
    );
    assert.deepEqual(notes, [['Recurring shifts ready', `${shifts.length} shifts were added to the schedule.`]]);
  });

  test('a weekly rule with COUNT makes exactly that many occurrences on its days', async () => {
    const zone = 'Europe/London';
    const place = await addLocation(org, { name: 'Camden', timezone: zone });
    const now = await serverNow(server);
    const created = await addSeries(org, {
      rrule: 'FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5',
      start_time: '18:30',
      end_time: '22:00',
      location_id: place.id,
    });
    const shifts = ofSeries(await listShifts(org, now - 2 * DAY, now + 40 * DAY), created.series_id);
    assert.equal(shifts.length, 5);
    for (const s of shifts) {
      const start = Date.parse(s.start_at);
      const weekday = new Intl.DateTimeFormat('en-GB', { timeZone: zone, weekday: 'short' }).format(new Date(start));
      assert.ok(['Mon', 'Wed'].includes(weekday), `${s.start_at} is a ${weekday}`);
      assert.equal(timeOf(start, zone), '18:30');
      assert.equal(s.status, 'published');
    }
    // Every occurrence is on or after today in the zone.
    assert.ok(dayOf(Date.parse(shifts[0].start_at), zone) >= dayOf(now, zone));
  });

  test('an overnight series with segments splits every occurrence across midnight', async () => {
    const zone = 'Australia/Perth';
    const place = await addLocation(org, { name: 'Perth', timezone: zone });
    const evening = await addServiceType(org, { name: 'Evening support' });
    const sleepover = await addServiceType(org, { name: 'Sleepover' });
    const now = await serverNow(server);
    const created = await addSeries(org, {
      rrule: 'FREQ=DAILY;COUNT=3',
      start_time: '22:00:00',
      end_time: '06:00:00',
      location_id: place.id,
      segments: [
        { service_type_id: evening.id, start_time: '22:00:00', end_time: '01:00:00' },
        { service_type_id: sleepover.id, start_time: '01:00:00', end_time: '06:00:00' },
      ],
    });
    const shifts = ofSeries(await listShifts(org, now - 2 * DAY, now + 10 * DAY), created.series_id);
    assert.equal(shifts.length, 3);
    for (const s of shifts) {
      const start = Date.parse(s.start_at);
      assert.equal(Date.parse(s.end_at) - start, 8 * HOUR);
      const parts = ok(await org.get(`/api/shifts/${s.id}/segments`));
      assert.deepEqual(
        parts.map((p) => [p.service_type_id, p.start_at, p.end_at]),
        [
          [evening.id, s.start_at, iso(start + 3 * HOUR)],
          [sleepover.id, iso(start + 3 * HOUR), s.end_at],
        ],
      );
    }
  });

  test('a job of another organisation, or no job at all, is not found', async () => {
    const created = ok(await org.post('/api/series', seriesBody(org.orgId, { rrule: 'FREQ=DAILY;COUNT=1' })), 202);
    const other = await newOrg(server, 'Other Series Org');
    refused(await other.get(`/api/jobs/${created.job_id}`), 404);
    refused(await org.get('/api/jobs/00000000-0000-4000-8000-000000000000'), 404);
    await waitForJob(org, created.job_id);
  });
});

describe('refusals', () => {
  let org;
  let other;
  let care;
  before(async () => {
    org = await newOrg(server, 'Refusal Org');
    other = await newOrg(server, 'Stranger Org');
    care = await addServiceType(org, { name: 'Care' });
  });

  const cases = [
    ['no rule', { rrule: undefined }, 'rrule'],
    ['garbage rule', { rrule: 'every day please' }, 'rrule'],
    ['yearly rule', { rrule: 'FREQ=YEARLY' }, 'rrule'],
    ['hourly parts', { rrule: 'FREQ=DAILY;BYHOUR=9' }, 'rrule'],
    ['set positions', { rrule: 'FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1' }, 'rrule'],
    ['weekly without days', { rrule: 'FREQ=WEEKLY;BYDAY=' }, 'rrule'],
    ['a positioned day', { rrule: 'FREQ=MONTHLY;BYDAY=2TU' }, 'rrule'],
    ['count and until', { rrule: 'FREQ=DAILY;COUNT=3;UNTIL=20991231' }, 'rrule'],
    ['count zero', { rrule: 'FREQ=DAILY;COUNT=0' }, 'rrule'],
    ['until already past', { rrule: 'FREQ=DAILY;UNTIL=20200101' }, 'rrule'],
    ['rule not text', { rrule: 7 }, 'rrule'],
    ['start time out of range', { start_time: '24:00:00' }, 'start_time'],
    ['start time not a time', { start_time: 'nine' }, 'start_time'],
    ['no end time', { end_time: undefined }, 'end_time'],
    ['min_staff zero', { min_staff: 0 }, 'min_staff'],
    ['min_staff fraction', { min_staff: 1.5 }, 'min_staff'],
    ['min_staff text', { min_staff: '2' }, 'min_staff'],
    ['negative break', { break_minutes: -5 }, 'break_minutes'],
    ['break not a number', { break_minutes: 'ten' }, 'break_minutes'],
    ['unknown client', { client_id: '00000000-0000-4000-8000-000000000000' }, 'client_id'],
    ['unknown location', { location_id: 'nowhere' }, 'location_id'],
    ['unknown service type', { service_type_id: 'nothing' }, 'service_type_id'],
    ['publish not a flag', { publish: 'yes' }, 'publish'],
    ['segments not a list', { segments: {} }, 'segments'],
    [
      'segment of an unknown type',
      () => ({ segments: [{ service_type_id: 'nothing', start_time: '09:00:00', end_time: '17:00:00' }] }),
      'service_type_id',
    ],
    [
      'segments with a gap',
      () => ({
        segments: [
          { service_type_id: care.id, start_time: '09:00:00', end_time: '12:00:00' },
          { service_type_id: care.id, start_time: '13:00:00', end_time: '17:00:00' },
        ],
      }),
      'gap',
    ],
    [
      'overlapping segments',
      () => ({
        segments: [
          { service_type_id: care.id, start_time: '09:00:00', end_time: '13:00:00' },
          { service_type_id: care.id, start_time: '12:00:00', end_time: '17:00:00' },
        ],
      }),
      'overlaps',
    ],
    [
      'segments ending early',
      () => ({ segments: [{ service_type_id: care.id, start_time: '09:00:00', end_time: '16:00:00' }] }),
      'end',
    ],
    [
      'segment time malformed',
      () => ({ segments: [{ service_type_id: care.id, start_time: '9', end_time: '17:00:00' }] }),
      'start_time',
    ],
  ];

  for (const [name, change, field] of cases) {
    test(`${name} is refused with 400 naming ${field}`, async () => {
      const body = seriesBody(org.orgId, typeof change === 'function' ? change() : change);
      for (const [k, v] of Object.entries(body)) if (v === undefined) delete body[k];
      refused(await org.post('/api/series', body), 400, field);
    });
  }

  test('ids of another organisation are unknown here', async () => {
    const theirs = await addLocation(other, { name: 'Their place' });
    refused(await org.post('/api/series', seriesBody(org.orgId, { location_id: theirs.id })), 400, 'location_id');
  });

  test('another organisation in the body is refused with 403', async () => {
    refused(await org.post('/api/series', seriesBody(other.orgId)), 403);
  });

  test('a role without shifts.create is refused with 403', async () => {
    const office = await org.member('office_user');
    refused(await office.post('/api/series', seriesBody(org.orgId)), 403);
  });

  test('nothing was written by any refusal', async () => {
    assert.equal(dbCount(server, `SELECT COUNT(*) FROM series WHERE org_id = ${quote(org.orgId)}`), 0);
    assert.equal(dbCount(server, `SELECT COUNT(*) FROM jobs WHERE org_id = ${quote(org.orgId)}`), 0);
    assert.equal(dbCount(server, `SELECT COUNT(*) FROM audit_log WHERE org_id = ${quote(org.orgId)}`), 0);
  });
});

describe('daylight-saving changes', () => {
  // The clock moves to a few days before the zone's next change, so the
  // window straddles it whatever the real date.
  for (const zone of ['America/New_York', 'Australia/Sydney']) {
    test(`occurrences in ${zone} keep 09:00 local across the change`, async () => {
      // The organisation is made after the move, so its token is still fresh.
      const change = nextOffsetChange(zone, await serverNow(server));
      await moveClockTo(server, change - 5 * DAY);
      const org = await newOrg(server, `DST ${zone}`);
      const place = await addLocation(org, { name: 'Branch', timezone: zone });
      const now = await serverNow(server);
      const created = await addSeries(org, {
        rrule: 'FREQ=DAILY;COUNT=10',
        start_time: '09:00:00',
        end_time: '17:00:00',
        location_id: place.id,
      });
      const shifts = ofSeries(await listShifts(org, now - 2 * DAY, now + 20 * DAY), created.series_id);
      assert.equal(shifts.length, 10);
      assertDailyAt(shifts, zone, '09:00', '17:00');
      // The offset differs across the change, so UTC times shift by an hour.
      const offsets = new Set(shifts.map((s) => utcOffsetMinutes(Date.parse(s.start_at), zone)));
      assert.equal(offsets.size, 2, [...offsets].join(','));
      const gaps = shifts.slice(1).map((s, i) => Date.parse(s.start_at) - Date.parse(shifts[i].start_at));
      assert.ok(gaps.some((g) => g === DAY - HOUR || g === DAY + HOUR), 'one day is 23 or 25 hours');
    });
  }
});
