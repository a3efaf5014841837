// Direct reads and writes of a test server's own database, for set-ups the API
// cannot make yet (series occurrences, claims, time off) and for checking rows
// the API does not show (audit entries, claim states). Test-only SQL: values
// are spliced in, so pass only ids and literals the test made itself.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { DB_KIND } from './harness.mjs';

function pgUrl(server) {
  const url = new URL(server.pgAdminUrl);
  url.pathname = `/${server.pgName}`;
  return url.toString();
}

function run(server, sql, { json }) {
  let r;
  if (DB_KIND === 'postgres') {
    const text = json ? `SELECT COALESCE(json_agg(t), '[]') FROM (${sql}) t` : sql;
    r = spawnSync('psql', [pgUrl(server), '-v', 'ON_ERROR_STOP=1', '-q', '-A', '-t', '-c', text], {
      encoding: 'utf8',
    });
  } else {
    const script = `.timeout 10000\n${json ? '.mode json\n' : ''}${sql};\n`;
    r = spawnSync('sqlite3', [path.join(server.dataDir, 'tandor.db')], { input: script, encoding: 'utf8' });
  }
  if (r.status !== 0 || r.stderr) throw new Error(`SQL failed (${sql}): ${r.stderr || r.error}`);
  return r.stdout.trim();
}

// Runs one or more statements.
export function dbExec(server, sql) {
  run(server, sql, { json: false });
}

// The rows of one SELECT as objects keyed by column name.
export function dbRows(server, sql) {
  const out = run(server, sql, { json: true });
  return out ? JSON.parse(out) : [];
}

// Turns single shifts into occurrences of one new series (as the series
// generator would have made them): each keeps its start as its rule start.
export function makeSeries(server, orgId, shiftIds) {
  const seriesId = crypto.randomUUID();
  dbExec(
    server,
    `INSERT INTO series (id, org_id, publish, rrule, anchor_date, start_time, end_time, created_at, updated_at)
     VALUES ('${seriesId}', '${orgId}', 1, 'FREQ=DAILY', '2026-01-01', '09:00:00', '17:00:00', 0, 0)`,
  );
  dbExec(
    server,
    `UPDATE shifts SET series_id = '${seriesId}', occurrence_start = start_at
     WHERE id IN (${shiftIds.map((id) => `'${id}'`).join(', ')})`,
  );
  return seriesId;
}

export function setShiftStatus(server, shiftId, status) {
  dbExec(server, `UPDATE shifts SET status = '${status}' WHERE id = '${shiftId}'`);
}

// The audit entries of one shift with `action`, oldest first, data parsed.
export function auditOf(server, shiftId, action) {
  return dbRows(
    server,
    `SELECT actor_name, old_data, new_data FROM audit_log
     WHERE record_id = '${shiftId}' AND action = '${action}' ORDER BY created_at, id`,
  ).map((r) => ({
    actor_name: r.actor_name,
    old_data: r.old_data == null ? null : JSON.parse(r.old_data),
    new_data: r.new_data == null ? null : JSON.parse(r.new_data),
  }));
}
