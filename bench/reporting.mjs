// Times the money figures and the staff-hours report one request after another
// over a kept-alive connection (see reporting.sh for the data): the financial
// summary over a year, a year of weekly revenue and cost, and staff hours over
// a month. Each is asked up to BENCH_RUNS times (after a short warm-up) or for
// at most BENCH_SECONDS, whichever ends first. Prints rows, the reply's size
// and a digest of its bytes (equal digests: equal replies, so a faster build
// can be checked against a slower one), p50, p99 and p50 against the goal.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';

const base = process.env.BENCH_BASE;
const engine = process.env.BENCH_ENGINE ?? 'SQLite';
const runs = Number(process.env.BENCH_RUNS ?? 100);
const seconds = Number(process.env.BENCH_SECONDS ?? 60);
const warmup = 3;
// The server's CPU time (user + system, ms) from /proc, when its pid is
// given: on a machine shared with other work it varies far less than the
// wall-clock latency.
const serverPid = process.env.BENCH_SERVER_PID;
const TICKS_PER_S = 100;
function serverCpuMs() {
  if (!serverPid) return null;
  try {
    const fields = readFileSync(`/proc/${serverPid}/stat`, 'utf8').split(') ')[1].split(' ');
    return ((Number(fields[11]) + Number(fields[12])) * 1000) / TICKS_PER_S;
  } catch {
    return null;
  }
}
const GOAL_MS = 100;

const login = await fetch(`${base}/api/auth/desktop-login`, {
  method: 'POST',
  headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify({ email: process.env.BENCH_EMAIL, password: process.env.BENCH_PASSWORD }),
});
if (!login.ok) {
  console.log(`sign-in failed: ${login.status} ${await login.text()}`);
  process.exit(0);
}
const { token } = await login.json();
const headers = { Authorization: `Bearer ${token}` };

// The last 365 days to the end of today, and the last whole calendar month
// before this one, as the Reports page sends them (UTC days: the figures
// only need a fixed range).
const DAY = 86_400_000;
const today = Math.floor(Date.now() / DAY) * DAY;
const iso = (ms) => new Date(ms).toISOString();
const year = `from=${iso(today - 364 * DAY)}&to=${iso(today + DAY - 1000)}`;
const now = new Date(today);
const monthStart = Date.UTC(now.getUTCFullYear(), now.getUTCMonth() - 1, 1);
const monthEnd = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), 1) - 1000;
const month = `from=${iso(monthStart)}&to=${iso(monthEnd)}`;

const cases = [
  ['financial summary, a year', `/api/financial/summary?${year}`, (j) =>
    `${j.by_staff.length} staff rows, revenue ${j.revenue_cents} c, cost ${j.cost_cents} c`],
  ['weekly timeseries, a year', `/api/financial/timeseries?bucket=week&${year}`, (j) =>
    `${j.length} weeks`],
  ['staff hours, a month', `/api/reports/staff-hours?${month}`, (j) =>
    `${j.length} staff, ${j.reduce((n, r) => n + r.shift_count, 0)} shift-people`],
];

const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

console.log(`${engine}: up to ${runs} sequential requests or ${seconds} s per read, after ${warmup} warm-up requests`);
for (const [name, path, describe] of cases) {
  const times = [];
  let text = '';
  let cpuBefore = null;
  const started = Date.now();
  for (let i = 0; i < warmup + runs; i++) {
    if (i === warmup) cpuBefore = serverCpuMs();
    const t0 = process.hrtime.bigint();
    let res;
    try {
      res = await fetch(`${base}${path}`, { headers });
      text = await res.text();
    } catch (e) {
      // Node gives up on a reply after 300 s.
      const s = (Number(process.hrtime.bigint() - t0) / 1e9).toFixed(0);
      console.log(`  ${name}: no reply (${e.cause?.code ?? e.message} after ${s} s)`);
      break;
    }
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    if (!res.ok) {
      console.log(`  ${name}: request failed: ${res.status} ${text}`);
      break;
    }
    if (i >= warmup) times.push(ms);
    if (Date.now() - started > seconds * 1000 && times.length >= 5) break;
  }
  if (times.length === 0) continue;
  times.sort((a, b) => a - b);
  const p50 = pct(times, 50);
  const digest = createHash('sha256').update(text).digest('hex').slice(0, 12);
  console.log(`  ${name}: ${describe(JSON.parse(text))}; ${text.length} bytes, digest ${digest}`);
  const cpuAfter = serverCpuMs();
  const cpu = cpuBefore !== null && cpuAfter !== null ? `   server CPU ${((cpuAfter - cpuBefore) / times.length).toFixed(0)} ms/request` : '';
  console.log(`    ${times.length} requests   p50 ${p50.toFixed(1)} ms   p99 ${pct(times, 99).toFixed(1)} ms${cpu}` +
    `   p50 / goal ${(p50 / GOAL_MS).toFixed(2)} (goal p50 <= ${GOAL_MS} ms: ${p50 <= GOAL_MS ? 'met' : 'not met'})`);
}
