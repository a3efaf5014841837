// The job runner behind series: the daily top-up that keeps 90 days of
// occurrences, failures reported once, two instances sharing one database,
// and a server killed in the middle of generation.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { TestServer, useServer } from './harness.mjs';
import { DAY, HOUR, serverNow } from './schedule_fixtures.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import {
  WINDOW_DAYS,
  addSeries,
  dbCount,
  dbRows,
  eventually,
  quote,
  seriesBody,
  sleep,
  twinServer,
  waitForJob,
} from './series_fixtures.mjs';

const EXHAUSTED = 253402300799999;

const occurrenceStarts = (server, seriesId) =>
  dbRows(server, `SELECT occurrence_start FROM shifts WHERE series_id = ${quote(seriesId)} ORDER BY occurrence_start`).map(
    (r) => Number(r[0]),
  );

const userId = (server, email) => dbRows(server, `SELECT id FROM users WHERE email = ${quote(email)}`)[0][0];

const notificationsOf = (server, email) =>
  dbRows(
    server,
    `SELECT n.title, n.body FROM notifications n JOIN users u ON u.id = n.user_id WHERE u.email = ${quote(email)} ORDER BY n.created_at`,
  );

// Every series of the organisation has one occurrence per day from its anchor,
// none twice and none missing before its generated_until. Two queries in all.
function assertNoGapsNoDuplicates(server, orgId) {
  const series = dbRows(server, `SELECT id, anchor_date, generated_until FROM series WHERE org_id = ${quote(orgId)}`);
  assert.ok(series.length > 0);
  const rows = dbRows(
    server,
    `SELECT series_id, occurrence_start, start_at FROM shifts WHERE org_id = ${quote(orgId)} ORDER BY series_id, occurrence_start`,
  );
  const bySeries = new Map(series.map(([id]) => [id, []]));
  for (const [id, occurrence, start] of rows) bySeries.get(id).push([Number(occurrence), Number(start)]);
  for (const [id, anchor, until] of series) {
    const occurrences = bySeries.get(id);
    const starts = occurrences.map(([occurrence]) => occurrence);
    const where = `series ${id}`;
    assert.ok(starts.length >= WINDOW_DAYS, `${where}: ${starts.length} occurrences`);
    assert.equal(new Date(starts[0]).toISOString().slice(0, 10), anchor, where);
    for (let i = 1; i < starts.length; i++) assert.equal(starts[i] - starts[i - 1], DAY, `${where} at ${i}`);
    assert.ok(starts.at(-1) + DAY >= Number(until), `${where}: the tail before generated_until is missing`);
    assert.equal(new Set(occurrences.map(([, start]) => start)).size, starts.length, `${where}: two rows share a start`);
  }
  return series.length;
}

describe('the daily top-up', () => {
  const server = useServer({ extraArgs: ['--job-poll-ms', '100'] });
  let org;
  before(async () => {
    org = await newOrg(server, 'Top-up Org');
  });

  test('advancing a day adds the next day, leaves removed occurrences out and honours the cap', async () => {
    const { series_id: id } = await addSeries(org);
    const first = occurrenceStarts(server, id);
    const now = await serverNow(server);
    assert.ok(first.at(-1) < now + WINDOW_DAYS * DAY && first.at(-1) + DAY >= now + WINDOW_DAYS * DAY - HOUR);

    // An occurrence removed on purpose is not made again.
    const removed = first[10];
    dbRows(server, `DELETE FROM shifts WHERE series_id = ${quote(id)} AND occurrence_start = ${removed}`);

    await server.advanceClock(24 * 3600 + 60);
    const grown = await eventually(
      () => {
        const starts = occurrenceStarts(server, id);
        return starts.at(-1) === first.at(-1) + DAY ? starts : null;
      },
      { ms: 10_000, what: 'the top-up to add a day' },
    );
    assert.equal(grown.length, first.length);
    assert.ok(!grown.includes(removed));

    // A cap lets exactly the occurrences before it through.
    const last = grown.at(-1);
    dbRows(server, `UPDATE series SET capped_before = ${last + DAY + 1} WHERE id = ${quote(id)}`);
    await server.advanceClock(3 * 24 * 3600);
    await eventually(() => occurrenceStarts(server, id).at(-1) === last + DAY, { ms: 10_000, what: 'one capped day' });
    await sleep(500);
    assert.equal(occurrenceStarts(server, id).at(-1), last + DAY);
  });

  test('a rule that has ended is marked and left alone', async () => {
    const { series_id: id } = await addSeries(org, { rrule: 'FREQ=DAILY;COUNT=2' });
    assert.equal(occurrenceStarts(server, id).length, 2);
    assert.equal(Number(dbRows(server, `SELECT generated_until FROM series WHERE id = ${quote(id)}`)[0][0]), EXHAUSTED);
  });

  test('a broken series fails its own job once, with a notice, and does not hold up the top-up', async () => {
    const { series_id: id } = await addSeries(org, { rrule: 'FREQ=DAILY;COUNT=3' });
    dbRows(server, `UPDATE series SET rrule = 'FREQ=YEARLY', generated_until = 0 WHERE id = ${quote(id)}`);
    const jobId = randomUUID();
    dbRows(
      server,
      `INSERT INTO jobs (id, org_id, kind, payload, status, run_after, attempts, created_by, created_at) VALUES (` +
        `${quote(jobId)}, ${quote(org.orgId)}, 'series_generate', ${quote(JSON.stringify({ series_id: id, added: 0 }))}, ` +
        `'queued', 0, 0, ${quote(userId(server, org.email))}, 0)`,
    );
    // Retries wait 10, 20, 40 and 80 s of the server's clock.
    await eventually(
      async () => {
        const job = ok(await org.get(`/api/jobs/${jobId}`));
        if (job.status !== 'running') return job;
        await server.advanceClock(90);
        return null;
      },
      { ms: 20_000, every: 300, what: 'the job to fail for good' },
    ).then((job) =>
      assert.deepEqual(job, {
        status: 'failed',
        error: "The series' rule cannot be used: rrule FREQ must be DAILY, WEEKLY or MONTHLY.",
      }),
    );
    assert.equal(dbCount(server, `SELECT attempts FROM jobs WHERE id = ${quote(jobId)}`), 5);
    const failures = notificationsOf(server, org.email).filter(([title]) => title === 'Recurring shifts failed');
    assert.deepEqual(failures, [
      ['Recurring shifts failed', "The recurring shifts could not be added: The series' rule cannot be used: rrule FREQ must be DAILY, WEEKLY or MONTHLY."],
    ]);

    // The top-up passes the broken series over and completes.
    const healthy = await addSeries(org);
    const tail = occurrenceStarts(server, healthy.series_id).at(-1);
    await server.advanceClock(24 * 3600 + 60);
    await eventually(() => occurrenceStarts(server, healthy.series_id).at(-1) === tail + DAY, {
      ms: 10_000,
      what: 'the top-up past the broken series',
    });
    await eventually(() => dbRows(server, `SELECT status FROM jobs WHERE id = 'series-top-up'`)[0][0] === 'queued', {
      what: 'the top-up to finish',
    });
    const [lastError, attempts] = dbRows(server, `SELECT last_error, attempts FROM jobs WHERE id = 'series-top-up'`)[0];
    assert.equal(lastError, '');
    assert.equal(Number(attempts), 0);
  });

  test('each completed generation sends exactly one ready notice', async () => {
    const seriesCount = dbCount(
      server,
      `SELECT COUNT(*) FROM jobs WHERE org_id = ${quote(org.orgId)} AND kind = 'series_generate' AND status = 'completed'`,
    );
    const ready = notificationsOf(server, org.email).filter(([title]) => title === 'Recurring shifts ready');
    assert.equal(ready.length, seriesCount);
  });
});

describe('two instances over one database', () => {
  const first = useServer({ extraArgs: ['--job-poll-ms', '50'] });
  let second;
  before(async () => {
    second = twinServer(first, ['--job-poll-ms', '50']);
    await second.start();
  });
  after(() => second?.stop());

  test('generating the same series on both leaves no duplicates and no gaps', async () => {
    const org = await newOrg(first, 'Twin Org');
    // Tokens are signed with the key both instances read from the database.
    const viaSecond = (path, body) => second.api('POST', path, { token: org.token, body });
    const created = [];
    for (let i = 0; i < 20; i++) {
      const res = i % 2 ? await viaSecond('/api/series', seriesBody(org.orgId)) : await org.post('/api/series', seriesBody(org.orgId));
      created.push(ok(res, 202));
    }
    // Two more generation jobs per series, so both runners work on the same series at once.
    const values = created
      .flatMap(({ series_id }) => [randomUUID(), randomUUID()].map((id) => [id, series_id]))
      .map(
        ([id, seriesId]) =>
          `(${quote(id)}, ${quote(org.orgId)}, 'series_generate', ${quote(JSON.stringify({ series_id: seriesId, added: 0 }))}, 'queued', 0, 0, 0)`,
      )
      .join(', ');
    dbRows(first, `INSERT INTO jobs (id, org_id, kind, payload, status, run_after, attempts, created_at) VALUES ${values}`);
    await eventually(
      () =>
        dbCount(first, `SELECT COUNT(*) FROM jobs WHERE org_id = ${quote(org.orgId)} AND status <> 'completed'`) === 0,
      { ms: 60_000, what: 'every job to complete' },
    );
    assert.equal(assertNoGapsNoDuplicates(first, org.orgId), 20);
    for (const { job_id } of created) assert.equal(ok(await org.get(`/api/jobs/${job_id}`)).status, 'completed');
    const ready = notificationsOf(first, org.email).filter(([title]) => title === 'Recurring shifts ready');
    assert.equal(ready.length, 20, 'one notice per created series');
    // Both runners took part (each is woken by the series created through it).
    for (const s of [first, second]) assert.match(s.output, /jobs: series_generate \S+ completed/);
  });
});

describe('a server killed during generation', () => {
  const server = new TestServer({ extraArgs: ['--job-lease-seconds', '2', '--job-poll-ms', '100'] });
  before(() => server.start());
  after(() => server.stop());

  test('the jobs are taken up again after a restart: all complete, no gaps, no duplicates', async (t) => {
    const org = await newOrg(server, 'Crash Org');
    const jobs = [];
    const body = seriesBody(org.orgId);
    for (let i = 0; i < 300; i += 20) {
      const batch = await Promise.all(Array.from({ length: 20 }, () => org.post('/api/series', body)));
      for (const res of batch) jobs.push(ok(res, 202).job_id);
    }
    server.child.kill('SIGKILL');
    await new Promise((resolve) => (server.child.exitCode !== null || server.child.signalCode !== null ? resolve() : server.child.once('exit', resolve)));
    const unfinished = dbCount(server, `SELECT COUNT(*) FROM jobs WHERE org_id = ${quote(org.orgId)} AND status <> 'completed'`);
    t.diagnostic(`${unfinished} of 300 jobs were unfinished at the kill`);
    await server.restart();

    await eventually(
      () => dbCount(server, `SELECT COUNT(*) FROM jobs WHERE org_id = ${quote(org.orgId)} AND status <> 'completed'`) === 0,
      { ms: 120_000, every: 250, what: 'every job to complete after the restart' },
    );
    assert.equal(jobs.length, 300);
    assert.equal(assertNoGapsNoDuplicates(server, org.orgId), 300);
    const ready = notificationsOf(server, org.email).filter(([title]) => title === 'Recurring shifts ready');
    assert.equal(ready.length, 300, `one notice per job (${unfinished} were unfinished at the kill)`);
  });
});

describe('an instance that does not run jobs', () => {
  const idle = useServer({ extraArgs: ['--run-jobs', 'false', '--job-poll-ms', '50'] });

  test('leaves generation to an instance that does', async () => {
    const org = await newOrg(idle, 'Idle Org');
    const created = ok(await org.post('/api/series', seriesBody(org.orgId, { rrule: 'FREQ=DAILY;COUNT=4' })), 202);
    await sleep(500);
    assert.deepEqual(ok(await org.get(`/api/jobs/${created.job_id}`)), { status: 'running', error: null });
    assert.equal(dbCount(idle, `SELECT COUNT(*) FROM shifts WHERE series_id = ${quote(created.series_id)}`), 0);

    const worker = twinServer(idle, ['--job-poll-ms', '50']);
    await worker.start();
    try {
      assert.equal((await waitForJob(org, created.job_id)).status, 'completed');
      assert.equal(dbCount(idle, `SELECT COUNT(*) FROM shifts WHERE series_id = ${quote(created.series_id)}`), 4);
    } finally {
      await worker.stop();
    }
  });
});
