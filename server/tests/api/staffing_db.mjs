// Set-ups of the staffing tests made directly in the database: series
// occurrences, shift states, and reading audit entries.
import { dbExec, dbRows } from './db_access.mjs';

export { dbExec, dbRows };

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
