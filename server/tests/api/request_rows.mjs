// Requests as staff make them from their phones, planted straight into a test
// server's database (the staff-side paths are not part of the office API):
// open-shift claims, shift swaps and time off. Each returns the new row's id.
import { randomUUID } from 'node:crypto';
import { lit, sql } from './db_access.mjs';

export function plantClaim(server, orgId, { shiftId, staffId, status = 'pending', note = null, createdAt = 0 }) {
  const id = randomUUID();
  sql(
    server,
    `INSERT INTO shift_claims (id, org_id, shift_id, staff_id, status, note, created_at) VALUES ` +
      `(${lit(id)}, ${lit(orgId)}, ${lit(shiftId)}, ${lit(staffId)}, ${lit(status)}, ${lit(note)}, ${createdAt})`,
  );
  return id;
}

export function plantSwap(server, orgId, { shiftId, requesterId, targetId = null, status = 'pending', note = null, createdAt = 0 }) {
  const id = randomUUID();
  sql(
    server,
    `INSERT INTO swap_requests (id, org_id, shift_id, requester_staff_id, target_staff_id, status, note, created_at) ` +
      `VALUES (${lit(id)}, ${lit(orgId)}, ${lit(shiftId)}, ${lit(requesterId)}, ${lit(targetId)}, ${lit(status)}, ` +
      `${lit(note)}, ${createdAt})`,
  );
  return id;
}

export function plantTimeOff(server, orgId, { staffId, start, end = start, kind = 'vacation', status = 'pending', reason = null, createdAt = 0 }) {
  const id = randomUUID();
  sql(
    server,
    `INSERT INTO time_off_requests (id, org_id, staff_id, kind, reason, start_date, end_date, status, created_at) ` +
      `VALUES (${lit(id)}, ${lit(orgId)}, ${lit(staffId)}, ${lit(kind)}, ${lit(reason)}, ${lit(start)}, ${lit(end)}, ` +
      `${lit(status)}, ${createdAt})`,
  );
  return id;
}

// "yyyy-MM-dd" of epoch milliseconds, in UTC.
export const utcDate = (ms) => new Date(ms).toISOString().slice(0, 10);
