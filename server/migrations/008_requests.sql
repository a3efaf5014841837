-- Shift swaps: a staff member asks to hand a shift they hold to a colleague
-- (target_staff_id, NULL while nobody is named), and the office decides.
-- status: pending, accepted_by_staff, declined_by_staff, approved, rejected,
-- cancelled.
CREATE TABLE swap_requests (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  requester_staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  target_staff_id TEXT REFERENCES staff(id) ON DELETE CASCADE,
  status TEXT NOT NULL,
  note TEXT,
  created_at BIGINT NOT NULL,
  decided_at BIGINT
);
CREATE INDEX swap_requests_org ON swap_requests(org_id, created_at);
CREATE INDEX swap_requests_shift ON swap_requests(shift_id, status);

-- The office lists read requests of one organisation, newest first.
CREATE INDEX shift_claims_org ON shift_claims(org_id, created_at);
CREATE INDEX time_off_org ON time_off_requests(org_id, created_at);
