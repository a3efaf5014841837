// Series-wide edits as wall-clock changes (across a daylight-saving change),
// the template they leave for later occurrences, and the background top-up
// after series-wide changes: capped rules stay capped, moved times are not
// made twice. Runs on SQLite and PostgreSQL.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { useServer } from './harness.mjs';
import { addLocation, serverNow } from './schedule_fixtures.mjs';
import { addServiceType, newOrg, ok } from './staff_fixtures.mjs';
import { DAY, del, HOUR, iso, lit, makeSeries, readShifts, sql, sqlValue } from './shift_changes_fixtures.mjs';

const server = useServer();
const ZONE = 'Europe/London';

// Wall-clock parts of an instant in ZONE.
function wall(ms) {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-US', {
      timeZone: ZONE,
      year: 'numeric',
      month: '2-digit',
      day: '2-digit',
      hour: '2-digit',
      minute: '2-digit',
      hourCycle: 'h23',
    })
      .formatToParts(new Date(ms))
      .map((p) => [p.type, p.value]),
  );
  return { date: `${parts.year}-${parts.month}-${parts.day}`, time: `${parts.hour}:${parts.minute}` };
}
const wallText = (isoText) => {
  const w = wall(Date.parse(isoText));
  return `${w.date} ${w.time}`;
};

// The instant of a wall-clock date and time in ZONE (never inside a gap here).
function instant(date, time) {
  const guess = Date.parse(`${date}T${time}:00.000Z`);
  let at = guess;
  for (let i = 0; i < 2; i += 1) {
    const w = wall(at);
    at += guess - Date.parse(`${w.date}T${w.time}:00.000Z`);
  }
  return at;
}

const addDays = (date, n) => new Date(Date.parse(`${date}T00:00:00.000Z`) + n * DAY).toISOString().slice(0, 10);

// The first day of ZONE's next offset change at least `fromMs` ahead.
function nextChangeDay(fromMs) {
  let day = wall(fromMs).date;
  for (let i = 0; i < 400; i += 1) {
    const offset = (d) => instant(d, '12:00') - Date.parse(`${d}T12:00:00.000Z`);
    if (offset(day) !== offset(addDays(day, 1))) return addDays(day, 1);
    day = addDays(day, 1);
  }
  throw new Error('no offset change within a year');
}

describe('a series-wide edit across a daylight-saving change', () => {
  let org;
  let place;
  let care;
  let clean;
  before(async () => {
    org = await newOrg(server, 'Wall Clock Org');
    place = await addLocation(org, { name: 'London Depot', timezone: ZONE });
    care = await addServiceType(org, { name: 'Care' });
    clean = await addServiceType(org, { name: 'Cleaning' });
  });

  test('every occurrence keeps its own date moved by the same days and the new local times', async () => {
    const change = nextChangeDay((await serverNow(server)) + 3 * DAY);
    const days = [-1, 0, 1, 2].map((n) => addDays(change, n)); // Sat, Sun (change), Mon, Tue
    const { seriesId, ids } = await makeSeries(
      server,
      org,
      days.map((d, i) => ({ key: `o${i}`, start: instant(d, '09:00'), hours: 8 })),
      { locationId: place.id, rrule: 'FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU,MO,TU;UNTIL=20991231T235959Z' },
    );
    // The last occurrence was moved on its own before; the series edit still
    // gives it the new times on its own date plus one day.
    const lastMoved = { start: instant(days[3], '07:00'), end: instant(days[3], '11:00') };
    sql(server, `UPDATE shifts SET start_at = ${lastMoved.start}, end_at = ${lastMoved.end} WHERE id = ${lit(ids.o3)}`);
    const until = instant(days[3], '21:00');
    sql(server, `UPDATE series SET generated_until = ${until}, anchor_date = ${lit(days[0])} WHERE id = ${lit(seriesId)}`);

    // Acted on the Saturday: now Sunday 10:00–18:30, split at 14:00.
    const start = instant(days[1], '10:00');
    const split = instant(days[1], '14:00');
    const end = instant(days[1], '18:30');
    const res = await org.put(`/api/shifts/${ids.o0}`, {
      start_at: iso(start),
      end_at: iso(end),
      location_id: place.id,
      notes: 'Night cover handover',
      break_minutes: 20,
      segments: [
        { service_type_id: care.id, start_at: iso(start), end_at: iso(split) },
        { service_type_id: clean.id, start_at: iso(split), end_at: iso(end) },
      ],
      scope: 'all_in_series',
    });
    assert.deepEqual(ok(res), { updated: 4, skipped: 0 });

    const after = await readShifts(org, ids);
    for (let i = 0; i < 4; i += 1) {
      const s = after[`o${i}`];
      const date = addDays(days[i], 1);
      assert.deepEqual(
        [wallText(s.start_at), wallText(s.end_at), s.notes, s.break_minutes],
        [`${date} 10:00`, `${date} 18:30`, 'Night cover handover', 20],
        `o${i}`,
      );
      const segments = ok(await org.get(`/api/shifts/${s.id}/segments`));
      assert.deepEqual(
        segments.map((g) => [g.service_type_id, wallText(g.start_at), wallText(g.end_at)]),
        [
          [care.id, `${date} 10:00`, `${date} 14:00`],
          [clean.id, `${date} 14:00`, `${date} 18:30`],
        ],
        `segments of o${i}`,
      );
      // The generation key follows the occurrence under the moved rule.
      assert.equal(
        Number(sqlValue(server, `SELECT occurrence_start FROM shifts WHERE id = ${lit(s.id)}`)),
        Date.parse(s.start_at),
      );
    }

    // The template: later occurrences come a day later at the new times,
    // with the split; the generated window moved by the same wall-clock change.
    const [row] = sql(
      server,
      `SELECT start_time, end_time, rrule, anchor_date, generated_until, notes, break_minutes, location_id
       FROM series WHERE id = ${lit(seriesId)}`,
    );
    assert.deepEqual(row, [
      '10:00:00',
      '18:30:00',
      'FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO,TU,WE;UNTIL=21000101T235959Z;WKST=TU',
      days[1],
      String(instant(addDays(days[3], 1), '22:00')),
      'Night cover handover',
      '20',
      place.id,
    ]);
    assert.deepEqual(
      sql(server, `SELECT service_type_id, start_time, end_time FROM series_segments WHERE series_id = ${lit(seriesId)} ORDER BY position`),
      [
        [care.id, '10:00:00', '14:00:00'],
        [clean.id, '14:00:00', '18:30:00'],
      ],
    );
  });

  test('a series shift may not be stretched past 24 hours', async () => {
    const base = instant(addDays(wall(await serverNow(server)).date, 5), '09:00');
    const { ids } = await makeSeries(server, org, [{ key: 'a', start: base }, { key: 'b', start: base + DAY }], {
      locationId: place.id,
    });
    const res = await org.put(`/api/shifts/${ids.a}`, {
      start_at: iso(base),
      end_at: iso(base + 25 * HOUR),
      location_id: place.id,
      break_minutes: null,
      scope: 'this_and_future',
    });
    assert.equal(res.status, 400, res.text);
    assert.equal(res.json.error, 'A shift of a series can last at most 24 hours.');
    // On its own it may.
    ok(
      await org.put(`/api/shifts/${ids.a}`, {
        start_at: iso(base),
        end_at: iso(base + 25 * HOUR),
        location_id: place.id,
        break_minutes: null,
      }),
    );
  });
});

// With the series service in place: real generation and its daily top-up.
describe('series-wide changes and the background top-up', () => {
  let org;
  let available = false;
  before(async () => {
    org = await newOrg(server, 'Top-up Org');
    ok(await org.put('/api/settings/timezone', { timezone: 'UTC' }));
    const probe = await org.post('/api/series', {});
    available = probe.status === 400;
  });

  // A daily series from the rule service; resolves once generated.
  async function generatedSeries(body = {}) {
    const created = await org.post('/api/series', {
      org_id: org.orgId,
      rrule: 'FREQ=DAILY',
      start_time: '09:00:00',
      end_time: '17:00:00',
      min_staff: 1,
      publish: true,
      break_minutes: null,
      ...body,
    });
    assert.ok(created.status === 200 || created.status === 201 || created.status === 202, created.text);
    const jobId = created.json.job_id;
    for (let i = 0; i < 300; i += 1) {
      const job = ok(await org.get(`/api/jobs/${jobId}`));
      if (job.status === 'completed') return created.json.series_id;
      assert.equal(job.status, 'running', JSON.stringify(job));
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error('series generation did not finish');
  }

  // Every occurrence from two days ago to 120 days ahead, read in windows
  // short enough for the list call.
  async function occurrences(seriesId) {
    const now = await serverNow(server);
    const byId = new Map();
    for (let from = now - 2 * DAY; from < now + 120 * DAY; from += 40 * DAY) {
      const range = `from=${encodeURIComponent(iso(from))}&to=${encodeURIComponent(iso(from + 40 * DAY))}`;
      for (const s of ok(await org.get(`/api/shifts?${range}`))) {
        if (s.series_id === seriesId) byId.set(s.id, s);
      }
    }
    return [...byId.values()].sort((a, b) => a.start_at.localeCompare(b.start_at));
  }

  // Moves the clock a day on and waits until the control series has grown.
  async function nextDayTopUp(control) {
    const before = (await occurrences(control)).length;
    await server.advanceClock(24 * 3600);
    for (let i = 0; i < 200; i += 1) {
      if ((await occurrences(control)).length > before) return;
      await new Promise((r) => setTimeout(r, 100));
    }
    throw new Error('the top-up did not run');
  }

  test('cancelled and deleted tails of a series never come back', async (t) => {
    if (!available) return t.skip('series generation is not in this build');
    const control = await generatedSeries();
    const cancelled = await generatedSeries();
    const deleted = await generatedSeries();
    const c = await occurrences(cancelled);
    const d = await occurrences(deleted);
    const now = await serverNow(server);
    const pastOfDeleted = d.filter((s) => Date.parse(s.start_at) < now).map((s) => s.id);
    ok(await del(server, org, `/api/shifts/${c[3].id}`, { scope: 'this_and_future', reason: 'Contract ended', mode: 'cancel' }));
    ok(await del(server, org, `/api/shifts/${d[3].id}`, { scope: 'all_in_series', reason: null, mode: 'delete' }));

    await nextDayTopUp(control);

    const c2 = await occurrences(cancelled);
    assert.equal(c2.length, c.length, 'no new occurrences after a series-wide cancel');
    assert.ok(c2.slice(3).every((s) => s.status === 'cancelled'));
    assert.deepEqual(
      (await occurrences(deleted)).map((s) => s.id),
      pastOfDeleted,
      'only occurrences already past when the series was deleted are left',
    );
  });

  test('after a series-wide move later occurrences come at the new time, none twice, none missing', async (t) => {
    if (!available) return t.skip('series generation is not in this build');
    const control = await generatedSeries();
    const series = await generatedSeries();
    const list = await occurrences(series);
    // Move far enough that the last generated occurrence lands past the end
    // of the generated window: the top-up must not make that day again.
    const until = Number(sqlValue(server, `SELECT generated_until FROM series WHERE id = ${lit(series)}`));
    const last = Date.parse(list[list.length - 1].start_at);
    const hours = Math.min(23, Math.ceil((until - last) / HOUR));
    const acted = list[1];
    const start = Date.parse(acted.start_at) + hours * HOUR;
    ok(
      await org.put(`/api/shifts/${acted.id}`, {
        start_at: iso(start),
        end_at: iso(start + 8 * HOUR),
        notes: 'Late cover',
        break_minutes: null,
        scope: 'this_and_future',
      }),
    );

    await nextDayTopUp(control);

    const later = (await occurrences(series)).filter((s) => s.start_at >= iso(start));
    assert.ok(later.length >= list.length - 1, 'the top-up added to the series');
    const days = later.map((s) => s.start_at.slice(0, 10));
    for (let i = 1; i < days.length; i += 1) {
      assert.equal(Date.parse(days[i]) - Date.parse(days[i - 1]), DAY, `one occurrence a day: ${days.join(', ')}`);
    }
    for (const s of later) {
      assert.equal(s.start_at.slice(11, 16), iso(start).slice(11, 16), s.start_at);
      assert.equal(s.notes, 'Late cover', s.start_at);
    }
  });
});
