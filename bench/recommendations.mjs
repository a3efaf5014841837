// Times GET /api/shifts/{id}/recommendations one request after another over a
// kept-alive connection (see recommendations.sh for the data). Prints the
// candidate count, p50, p90 and p99, and the goal p50 <= 20 ms.
const base = process.env.BENCH_BASE;
const shift = process.env.BENCH_SHIFT;
const runs = Number(process.env.BENCH_RUNS ?? 200);
const warmup = 20;
const GOAL_MS = 20;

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

let rows = 0;
let bytes = 0;
const times = [];
for (let i = 0; i < warmup + runs; i++) {
  const t0 = process.hrtime.bigint();
  const res = await fetch(`${base}/api/shifts/${shift}/recommendations`, { headers });
  const text = await res.text();
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  if (!res.ok) {
    console.log(`request failed: ${res.status} ${text}`);
    process.exit(0);
  }
  if (i === 0) {
    rows = JSON.parse(text).length;
    bytes = text.length;
  }
  if (i >= warmup) times.push(ms);
}
times.sort((a, b) => a - b);
const pct = (p) => times[Math.min(times.length - 1, Math.floor((p / 100) * times.length))];
const p50 = pct(50);
console.log(`GET /api/shifts/{id}/recommendations: ${rows} candidates, ${bytes} bytes, ${runs} sequential requests, SQLite`);
console.log(`  p50 ${p50.toFixed(1)} ms   p90 ${pct(90).toFixed(1)} ms   p99 ${pct(99).toFixed(1)} ms`);
console.log(`  p50 / goal: ${(p50 / GOAL_MS).toFixed(2)}; goal: p50 <= ${GOAL_MS} ms (${p50 <= GOAL_MS ? 'met' : 'not met'})`);
