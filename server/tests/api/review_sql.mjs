// Direct SQL against a running test server's database, for records that no
// endpoint of the tested area writes (clock events, time off, assignments made
// for a fixture) and for checking what a call stored. Values are written into
// the SQL text, so pass only fixture values the test itself made.
import { spawnSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import path from 'node:path';
import { DB_KIND } from './harness.mjs';

// Runs `text` and returns the rows as arrays of column texts.
export function sql(server, text) {
  const r =
    DB_KIND === 'postgres'
      ? spawnSync('psql', [server.dbArgs[1], '-v', 'ON_ERROR_STOP=1', '-q', '-At', '-F', '\t', '-c', text], {
          encoding: 'utf8',
        })
      : spawnSync('sqlite3', ['-cmd', '.timeout 10000', '-separator', '\t', path.join(server.dataDir, 'tandor.db'), text], {
          encoding: 'utf8',
        });
  if (r.status !== 0) throw new Error(`SQL failed (${text}): ${r.stderr || r.error}`);
  return r.stdout
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => line.split('\t'));
}

// A SQL text literal of a fixture value.
export const lit = (v) => (v === null || v === undefined ? 'NULL' : `'${String(v).replaceAll("'", "''")}'`);

export function assign(server, orgId, shiftId, staffId) {
  sql(
    server,
    `INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) VALUES ` +
      `(${lit(randomUUID())}, ${lit(orgId)}, ${lit(shiftId)}, ${lit(staffId)}, 0)`,
  );
}

// event: {type, at (ms), original (ms, optional), adjustedBy (user id, optional)}
export function clockEvent(server, orgId, shiftId, staffId, { type, at, original = null, adjustedBy = null }) {
  const id = randomUUID();
  sql(
    server,
    `INSERT INTO clock_events (id, org_id, staff_id, shift_id, event_type, occurred_at, ` +
      `original_occurred_at, adjusted_by, created_at) VALUES (${lit(id)}, ${lit(orgId)}, ${lit(staffId)}, ` +
      `${lit(shiftId)}, ${lit(type)}, ${at}, ${original ?? 'NULL'}, ${lit(adjustedBy)}, ${at})`,
  );
  return id;
}
