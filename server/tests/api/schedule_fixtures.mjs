// Shared set-up of the schedule API tests: short-hands for the records a
// shift refers to and for creating shifts. Builds on staff_fixtures.mjs.
import { ok } from './staff_fixtures.mjs';

export const HOUR = 3_600_000;
export const DAY = 24 * HOUR;

// Instant text of epoch milliseconds, as the service sends it.
export const iso = (ms) => new Date(ms).toISOString();

export const addLocation = async (c, body = {}) =>
  ok(await c.post('/api/locations', { name: 'Riverside House', ...body }), 201);
export const addClient = async (c, body = {}) =>
  ok(await c.post('/api/clients', { full_name: 'Ada Client', ...body }), 201);

// A single shift from `startMs` lasting `hours`; `body` overrides any member.
export async function addShift(c, startMs, hours = 8, body = {}) {
  return ok(
    await c.post('/api/shifts', {
      start_at: iso(startMs),
      end_at: iso(startMs + hours * HOUR),
      publish: true,
      ...body,
    }),
    201,
  );
}

// The server's "now" in epoch ms (the test clock may have been moved).
export async function serverNow(server) {
  const res = await server.api('POST', '/api/test/clock', { body: { advance_seconds: 0 } });
  if (res.status !== 200) throw new Error(`test clock: ${res.status} ${res.text}`);
  return Date.parse(res.json.now);
}

// Moves the server's clock forward to `targetMs` (never back).
export async function moveClockTo(server, targetMs) {
  const now = await serverNow(server);
  const seconds = Math.max(0, Math.ceil((targetMs - now) / 1000));
  await server.api('POST', '/api/test/clock', { body: { advance_seconds: seconds } });
}
