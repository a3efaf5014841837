// Records the review tests plant directly: assignments and clock events.
import { randomUUID } from 'node:crypto';
import { lit, sql } from './db_access.mjs';

export { lit, sql };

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
