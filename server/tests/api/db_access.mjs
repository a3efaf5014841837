// Direct reads and writes of a test server's own database, on either engine:
// for set-ups no endpoint makes yet (series rows, clock events, claims, time
// off, approvals) and for checking rows the API does not show (audit entries,
// notifications, claim states). Test-only SQL: values are spliced into the
// text, so pass only ids and literals the test made itself (through lit()).
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { DB_KIND } from './harness.mjs';

// A SQL literal: text quoted, null as NULL, numbers as they are.
export const lit = (v) =>
  v === null || v === undefined ? 'NULL' : typeof v === 'number' ? String(v) : `'${String(v).replace(/'/g, "''")}'`;

function pgUrl(server) {
  const url = new URL(server.pgAdminUrl);
  url.pathname = `/${server.pgName}`;
  return url.toString();
}

function run(server, text, { json = false, separator = '\t' } = {}) {
  let r;
  if (DB_KIND === 'postgres') {
    const query = json ? `SELECT COALESCE(json_agg(t), '[]') FROM (${text}) t` : text;
    r = spawnSync('psql', [pgUrl(server), '-v', 'ON_ERROR_STOP=1', '-q', '-At', '-F', separator, '-c', query], {
      encoding: 'utf8',
      maxBuffer: 1 << 28,
    });
  } else {
    const script = `.timeout 10000\n.bail on\n${json ? '.mode json\n' : `.separator "${separator}"\n`}${text};\n`;
    r = spawnSync('sqlite3', ['-batch', path.join(server.dataDir, 'tandor.db')], { input: script, encoding: 'utf8', maxBuffer: 1 << 28 });
  }
  if (r.status !== 0 || r.stderr) throw new Error(`SQL failed (${text}): ${r.stderr || r.error}`);
  return r.stdout;
}

// Runs `text` (one or more statements); returns the rows of the last one as
// arrays of column texts (NULL reads as '').
export function sql(server, text) {
  return run(server, text)
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => line.split('\t'));
}

// The first column of the first row, or null.
export const sqlValue = (server, text) => sql(server, text)[0]?.[0] ?? null;

// Runs one or more statements.
export function dbExec(server, text) {
  run(server, text);
}

// The rows of one SELECT as objects keyed by column name.
export function dbRows(server, text) {
  const out = run(server, text, { json: true }).trim();
  return out ? JSON.parse(out) : [];
}

// Every row of every table but those in `except`, as one sorted list of
// INSERT texts: a fingerprint of the whole database, for checks that a
// refused request changed nothing.
export function dbSnapshot(server, except = []) {
  const r =
    DB_KIND === 'postgres'
      ? spawnSync('pg_dump', ['--data-only', '--inserts', ...except.map((t) => `--exclude-table-data=${t}`), pgUrl(server)], {
          encoding: 'utf8',
          maxBuffer: 1 << 28,
        })
      : spawnSync('sqlite3', ['-batch', path.join(server.dataDir, 'tandor.db')], {
          input: '.timeout 10000\n.dump\n',
          encoding: 'utf8',
          maxBuffer: 1 << 28,
        });
  if (r.status !== 0) throw new Error(`database dump failed: ${r.stderr || r.error}`);
  const skipped = except.map((t) => new RegExp(`^INSERT INTO (public\\.)?"?${t}"?[ (]`));
  return r.stdout
    .split('\n')
    .filter((line) => line.startsWith('INSERT INTO') && !skipped.some((re) => re.test(line)))
    .sort();
}
