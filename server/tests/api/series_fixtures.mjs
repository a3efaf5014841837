// Shared set-up of the series and background-job API tests: creating a series
// and waiting for its job, reading occurrences over long ranges, reading the
// database directly (rows the HTTP interface does not show: notifications,
// the audit log, job rows), wall-clock views of instants in a zone, and a
// second server process over the same database.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { sql as dbRows } from './db_access.mjs';
import { DB_KIND, TestServer } from './harness.mjs';
import { ok } from './staff_fixtures.mjs';
import { DAY, iso } from './schedule_fixtures.mjs';

export const WINDOW_DAYS = 90;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `probe` until it returns a truthy value; fails after `ms`.
export async function eventually(probe, { ms = 20_000, every = 100, what = 'condition' } = {}) {
  const until = Date.now() + ms;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}

// A daily 09:00–17:00 series; `body` overrides any member.
export function seriesBody(orgId, body = {}) {
  return {
    org_id: orgId,
    rrule: 'FREQ=DAILY',
    start_time: '09:00:00',
    end_time: '17:00:00',
    min_staff: 1,
    publish: true,
    ...body,
  };
}

// Waits until the job leaves "running"; returns its final reply.
export async function waitForJob(c, jobId, ms = 30_000) {
  return eventually(
    async () => {
      const job = ok(await c.get(`/api/jobs/${jobId}`));
      return job.status === 'running' ? null : job;
    },
    { ms, what: `job ${jobId}` },
  );
}

// Creates a series, waits for its job to complete, returns {series_id, job_id}.
export async function addSeries(c, body = {}) {
  const created = ok(await c.post('/api/series', seriesBody(c.orgId, body)), 202);
  const job = await waitForJob(c, created.job_id);
  assert.equal(job.status, 'completed', JSON.stringify(job));
  return created;
}

// Every shift overlapping [fromMs, toMs), read in ranges the list call accepts.
export async function listShifts(c, fromMs, toMs) {
  const byId = new Map();
  for (let at = fromMs; at < toMs; at += 60 * DAY) {
    const end = Math.min(toMs, at + 60 * DAY);
    const rows = ok(await c.get(`/api/shifts?from=${encodeURIComponent(iso(at))}&to=${encodeURIComponent(iso(end))}`));
    for (const r of rows) byId.set(r.id, r);
  }
  return [...byId.values()].sort((a, b) => Date.parse(a.start_at) - Date.parse(b.start_at));
}

export const ofSeries = (shifts, seriesId) => shifts.filter((s) => s.series_id === seriesId);

// Rows as arrays of texts, straight from the server's database.
export { dbRows };

// Single quotes doubled: for ids the tests made themselves, never user text.
export const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;

export const dbCount = (server, sql) => Number(dbRows(server, sql)[0][0]);

// "yyyy-MM-dd HH:mm" of an instant in `zone`.
export function wallClock(ms, zone) {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-CA', {
      timeZone: zone,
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
  return `${parts.year}-${parts.month}-${parts.day} ${parts.hour}:${parts.minute}`;
}

// Minutes `zone` is ahead of UTC at an instant.
export function utcOffsetMinutes(ms, zone) {
  const [d, t] = wallClock(ms, zone).split(' ');
  const local = Date.parse(`${d}T${t}:00Z`);
  return Math.round((local - Math.floor(ms / 60_000) * 60_000) / 60_000);
}

// The first instant after `fromMs` (to the hour) at which `zone` changes its
// offset; searched a year ahead.
export function nextOffsetChange(zone, fromMs) {
  const start = Math.ceil(fromMs / 3_600_000) * 3_600_000;
  const first = utcOffsetMinutes(start, zone);
  for (let at = start; at < start + 400 * DAY; at += 3_600_000) {
    if (utcOffsetMinutes(at, zone) !== first) return at;
  }
  throw new Error(`no offset change in ${zone} within a year`);
}

// Another server process over `server`'s database (its own data directory for
// everything else), so two instances share the jobs table.
export function twinServer(server, extraArgs = []) {
  const twin = new TestServer({ extraArgs, dataDirPrefix: 'tandor-twin-' });
  twin.prepareStorage = function prepareStorage() {
    TestServer.prototype.prepareStorage.call(this);
    if (DB_KIND === 'postgres') {
      // Drop the twin's own empty database; use the first server's.
      spawnSync('psql', [this.pgAdminUrl, '-q', '-c', `DROP DATABASE IF EXISTS ${this.pgName}`]);
      this.pgName = undefined;
      this.dbArgs = [...server.dbArgs];
    } else {
      this.dbArgs = ['--database', `sqlite:${path.join(server.dataDir, 'tandor.db')}`];
    }
  };
  return twin;
}
