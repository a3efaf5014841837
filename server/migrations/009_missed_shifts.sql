-- Missed shifts: the no-show flags get an id of their own, the staff member's
-- explanation and the office's review; the periodic attendance scan gets its
-- lease, its record of the shifts it has judged and of the alerts it sent;
-- the staff shift alerts and the mobile-app switches get their settings.

-- resolution: pending, unexcused, excused, worked. flagged_by NULL means the
-- service flagged it (the scan); otherwise the office user who marked it.
ALTER TABLE shift_no_shows ADD COLUMN id TEXT;
ALTER TABLE shift_no_shows ADD COLUMN resolution TEXT NOT NULL DEFAULT 'pending';
ALTER TABLE shift_no_shows ADD COLUMN resolution_note TEXT;
ALTER TABLE shift_no_shows ADD COLUMN resolved_by TEXT REFERENCES users(id);
ALTER TABLE shift_no_shows ADD COLUMN resolved_at BIGINT;
ALTER TABLE shift_no_shows ADD COLUMN staff_responded_at BIGINT;
ALTER TABLE shift_no_shows ADD COLUMN staff_reason_code TEXT;
ALTER TABLE shift_no_shows ADD COLUMN staff_reason TEXT;
-- Flags from before ids existed take their shift and staff ids, which the
-- primary key already keeps unique.
UPDATE shift_no_shows SET id = shift_id || '.' || staff_id WHERE id IS NULL;
CREATE UNIQUE INDEX shift_no_shows_id ON shift_no_shows(id);
CREATE INDEX shift_no_shows_org ON shift_no_shows(org_id, resolution, created_at);
CREATE INDEX shift_no_shows_staff ON shift_no_shows(staff_id);

-- One row per periodic scan. An instance takes a pass by a conditional UPDATE
-- (only when next_pass_at has come and nobody's lease is running), so one
-- instance acts per pass on either engine; lease_until bounds how long a
-- crashed holder blocks the others. last_pass_at is the clock reading of the
-- last finished pass.
CREATE TABLE scan_leases (
  name TEXT PRIMARY KEY,
  holder TEXT,
  lease_until BIGINT NOT NULL DEFAULT 0,
  next_pass_at BIGINT NOT NULL DEFAULT 0,
  last_pass_at BIGINT NOT NULL DEFAULT 0,
  passes BIGINT NOT NULL DEFAULT 0
);

-- Shifts the missed-shift check has judged once their end plus the grace
-- period passed: each is judged once, so a flag removed by the office is not
-- raised again, and a pass after downtime never flags twice.
CREATE TABLE missed_shift_checks (
  shift_id TEXT PRIMARY KEY REFERENCES shifts(id) ON DELETE CASCADE,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  checked_at BIGINT NOT NULL
);

-- The shifts still waiting to be judged are the published, started or missed
-- ones; the check walks them by their end. The predicate is repeated word for
-- word in the scan's query.
CREATE INDEX shifts_unsettled_end ON shifts(end_at)
  WHERE status IN ('published', 'in_progress', 'missed');

-- Staff shift alerts already sent: at most one per shift, person and type.
CREATE TABLE shift_alerts_sent (
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  alert_type TEXT NOT NULL,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  sent_at BIGINT NOT NULL,
  PRIMARY KEY (shift_id, staff_id, alert_type)
);

-- alert_type: starting_soon, overdue, missed_shift, ending_soon,
-- missed_clockout. A type without a row uses its default.
CREATE TABLE alert_settings (
  org_id TEXT NOT NULL REFERENCES organisations(id),
  alert_type TEXT NOT NULL,
  enabled INTEGER NOT NULL,
  offset_minutes INTEGER NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (org_id, alert_type)
);

-- The mobile app's sections and the clock-in fence; no row means the defaults.
CREATE TABLE mobile_settings (
  org_id TEXT PRIMARY KEY REFERENCES organisations(id),
  mobile_clock_enabled INTEGER NOT NULL,
  mobile_availability_enabled INTEGER NOT NULL,
  mobile_time_off_enabled INTEGER NOT NULL,
  geofence_enabled INTEGER NOT NULL,
  geofence_radius_meters INTEGER NOT NULL,
  updated_at BIGINT NOT NULL
);
