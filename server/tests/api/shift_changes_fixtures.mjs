// Set-up shared by the shift change tests: direct reads and writes of the
// test server's database (for records no endpoint makes yet: a series row,
// clock events, claims, approvals) and a small series whose occurrences are
// in chosen states.
import { randomUUID } from 'node:crypto';
import { lit, sql, sqlValue } from './db_access.mjs';
import { addShift, DAY, HOUR, iso, serverNow } from './schedule_fixtures.mjs';
import { ok } from './staff_fixtures.mjs';

export { lit, sql, sqlValue };

// DELETE with a JSON body (the shared client's del sends none).
export const del = (server, c, shiftPath, body) => server.api('DELETE', shiftPath, { token: c.token, body });

// The organisation's shift operation policy with the given cut-offs (minutes).
export function setCutoffs(server, orgId, { edit = 0, cancel = 0, reassign = 0 }) {
  sql(
    server,
    `DELETE FROM shift_policies WHERE org_id = ${lit(orgId)};
     INSERT INTO shift_policies (org_id, cancel_cutoff_minutes, edit_cutoff_minutes, reassign_cutoff_minutes,
       open_shift_auto_approve, no_show_auto_flag, no_show_grace_after_end_minutes, late_threshold_minutes, updated_at)
     VALUES (${lit(orgId)}, ${cancel}, ${edit}, ${reassign}, 0, 1, 15, 10, 0);`,
  );
}

// Midnight UTC of the server's day `days` from today.
export async function dayStart(server, days = 0) {
  const now = await serverNow(server);
  return Math.floor(now / DAY) * DAY + days * DAY;
}

// A series whose occurrences are made through POST /api/shifts and then tied
// to one series row, each put in its state. occurrences: [{ key, start (ms),
// hours (default 8), status (default published), body }]. The series row says
// 09:00–17:00 daily and counts as generated far ahead, so no top-up adds to it.
// Returns { seriesId, ids: {key: shiftId} }.
export async function makeSeries(server, c, occurrences, { locationId = null, rrule = 'FREQ=DAILY', startTime = '09:00:00', endTime = '17:00:00' } = {}) {
  const seriesId = randomUUID();
  const first = Math.min(...occurrences.map((o) => o.start));
  const anchor = iso(first).slice(0, 10);
  const farAhead = first + 1000 * DAY;
  sql(
    server,
    `INSERT INTO series (id, org_id, location_id, publish, rrule, anchor_date, start_time, end_time, min_staff,
       generated_until, created_at, updated_at)
     VALUES (${lit(seriesId)}, ${lit(c.orgId)}, ${lit(locationId)}, 0, ${lit(rrule)}, ${lit(anchor)},
       ${lit(startTime)}, ${lit(endTime)}, 1, ${farAhead}, 0, 0);`,
  );
  const ids = {};
  const updates = [];
  for (const o of occurrences) {
    const shift = await addShift(c, o.start, o.hours ?? 8, {
      publish: (o.status ?? 'published') !== 'draft',
      ...(locationId ? { location_id: locationId } : {}),
      ...(o.body ?? {}),
    });
    ids[o.key] = shift.id;
    updates.push(
      `UPDATE shifts SET series_id = ${lit(seriesId)}, occurrence_start = start_at, status = ${lit(o.status ?? 'published')}
       WHERE id = ${lit(shift.id)};`,
    );
  }
  sql(server, updates.join('\n'));
  return { seriesId, ids };
}

// Every shift of `ids` as the service returns it (null once deleted).
export async function readShifts(c, ids) {
  const out = {};
  for (const [key, id] of Object.entries(ids)) {
    const res = await c.get(`/api/shifts/${id}`);
    out[key] = res.status === 404 ? null : ok(res);
  }
  return out;
}

// A staff member with a pending claim on the shift; with `userId` the staff
// record is tied to that login (so the claimant can be notified).
export function addPendingClaim(server, orgId, shiftId, staffId) {
  const id = randomUUID();
  sql(
    server,
    `INSERT INTO shift_claims (id, org_id, shift_id, staff_id, status, created_at)
     VALUES (${lit(id)}, ${lit(orgId)}, ${lit(shiftId)}, ${lit(staffId)}, 'pending', 0);`,
  );
  return id;
}

export function addClockEvent(server, orgId, shiftId, staffId, at) {
  sql(
    server,
    `INSERT INTO clock_events (id, org_id, staff_id, shift_id, event_type, occurred_at, created_at)
     VALUES (${lit(randomUUID())}, ${lit(orgId)}, ${lit(staffId)}, ${lit(shiftId)}, 'clock_in', ${at}, ${at});`,
  );
}

export const auditActions = (server, shiftId) =>
  sql(server, `SELECT action FROM audit_log WHERE record_id = ${lit(shiftId)} ORDER BY created_at, action`).map(
    (r) => r[0],
  );

export { DAY, HOUR, iso };
