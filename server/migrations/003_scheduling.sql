-- The schedule: series (recurring patterns), shifts with their assignments and
-- segments, clock events, open-shift claims, time off, background jobs, in-app
-- notifications, the audit log and the organisation's scheduling settings.
-- Instants are integer milliseconds since the epoch (UTC); flags are 0/1.

-- A recurring pattern. start_time/end_time are wall-clock 'HH:MM:SS' in the
-- location's zone, else the organisation's zone. anchor_date ('yyyy-MM-dd' in
-- that zone) is the rule's first matching day. Occurrences with an original
-- start before generated_until exist already (or were removed on purpose);
-- generation only ever moves forward from there. capped_before, when set,
-- caps the rule: no occurrence starting at or after it is generated.
CREATE TABLE series (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  client_id TEXT REFERENCES clients(id) ON DELETE SET NULL,
  service_type_id TEXT REFERENCES service_types(id) ON DELETE SET NULL,
  location_id TEXT REFERENCES locations(id) ON DELETE SET NULL,
  notes TEXT,
  break_minutes INTEGER,
  publish INTEGER NOT NULL,
  rrule TEXT NOT NULL,
  anchor_date TEXT NOT NULL,
  start_time TEXT NOT NULL,
  end_time TEXT NOT NULL,
  min_staff INTEGER NOT NULL DEFAULT 1,
  generated_until BIGINT NOT NULL DEFAULT 0,
  capped_before BIGINT,
  created_by TEXT REFERENCES users(id),
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX series_org ON series(org_id);
CREATE INDEX series_generated ON series(generated_until);

-- Segments copied to every occurrence; times are wall-clock like the series'.
CREATE TABLE series_segments (
  series_id TEXT NOT NULL REFERENCES series(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  service_type_id TEXT NOT NULL REFERENCES service_types(id) ON DELETE CASCADE,
  start_time TEXT NOT NULL,
  end_time TEXT NOT NULL,
  PRIMARY KEY (series_id, position)
);

-- status: draft, published, in_progress, completed, missed, cancelled.
-- occurrence_start is the rule's own start of a generated occurrence (kept when
-- the occurrence is moved), NULL for a single shift; with series_id it is the
-- idempotency key of generation.
CREATE TABLE shifts (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  series_id TEXT REFERENCES series(id) ON DELETE SET NULL,
  occurrence_start BIGINT,
  start_at BIGINT NOT NULL,
  end_at BIGINT NOT NULL,
  status TEXT NOT NULL,
  client_id TEXT REFERENCES clients(id) ON DELETE SET NULL,
  service_type_id TEXT REFERENCES service_types(id) ON DELETE SET NULL,
  location_id TEXT REFERENCES locations(id) ON DELETE SET NULL,
  notes TEXT,
  break_minutes INTEGER,
  min_staff INTEGER NOT NULL DEFAULT 1,
  open_for_pickup INTEGER NOT NULL DEFAULT 0,
  cancellation_reason TEXT,
  payroll_approved INTEGER NOT NULL DEFAULT 0,
  billing_approved INTEGER NOT NULL DEFAULT 0,
  created_by TEXT REFERENCES users(id),
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE UNIQUE INDEX shifts_series_occurrence ON shifts(series_id, occurrence_start);
CREATE INDEX shifts_org_start ON shifts(org_id, start_at);

CREATE TABLE shift_assignments (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  UNIQUE (shift_id, staff_id)
);
CREATE INDEX shift_assignments_staff ON shift_assignments(staff_id);

CREATE TABLE shift_segments (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  service_type_id TEXT NOT NULL REFERENCES service_types(id) ON DELETE CASCADE,
  start_at BIGINT NOT NULL,
  end_at BIGINT NOT NULL,
  UNIQUE (shift_id, position)
);

-- event_type: clock_in, break_start, break_end, clock_out. shift_id NULL for a
-- clock-in not tied to a shift. original_occurred_at is set once corrected.
CREATE TABLE clock_events (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  shift_id TEXT REFERENCES shifts(id),
  event_type TEXT NOT NULL,
  occurred_at BIGINT NOT NULL,
  original_occurred_at BIGINT,
  adjusted_by TEXT REFERENCES users(id),
  device_id TEXT,
  client_event_id TEXT,
  created_at BIGINT NOT NULL
);
CREATE INDEX clock_events_shift ON clock_events(shift_id, occurred_at);
CREATE INDEX clock_events_staff ON clock_events(staff_id, occurred_at);

-- A person flagged as a no-show on a shift, waiting for review.
CREATE TABLE shift_no_shows (
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  note TEXT,
  flagged_by TEXT REFERENCES users(id),
  created_at BIGINT NOT NULL,
  PRIMARY KEY (shift_id, staff_id)
);

-- status: pending, approved, declined, cancelled, expired.
CREATE TABLE shift_claims (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  shift_id TEXT NOT NULL REFERENCES shifts(id) ON DELETE CASCADE,
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  status TEXT NOT NULL,
  note TEXT,
  created_at BIGINT NOT NULL,
  decided_at BIGINT
);
CREATE INDEX shift_claims_shift ON shift_claims(shift_id, status);

-- Whole days, 'yyyy-MM-dd' in the organisation's zone, both ends included.
-- kind: vacation, sick, personal, other; status: pending, approved, declined, cancelled.
CREATE TABLE time_off_requests (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  reason TEXT,
  start_date TEXT NOT NULL,
  end_date TEXT NOT NULL,
  status TEXT NOT NULL,
  manager_note TEXT,
  created_at BIGINT NOT NULL,
  decided_at BIGINT
);
CREATE INDEX time_off_staff ON time_off_requests(staff_id, status, start_date);

-- Background work. status: queued, running, completed, failed. A row is
-- claimed by setting lease_owner/lease_until; an expired lease may be taken
-- over by any instance, so every job is safe to run twice.
CREATE TABLE jobs (
  id TEXT PRIMARY KEY,
  org_id TEXT REFERENCES organisations(id),
  kind TEXT NOT NULL,
  payload TEXT NOT NULL,
  status TEXT NOT NULL,
  run_after BIGINT NOT NULL,
  lease_owner TEXT,
  lease_until BIGINT,
  attempts INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_by TEXT REFERENCES users(id),
  created_at BIGINT NOT NULL,
  finished_at BIGINT
);
CREATE INDEX jobs_due ON jobs(status, run_after);

-- In-app notifications of one office user.
CREATE TABLE notifications (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  user_id TEXT NOT NULL REFERENCES users(id),
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  read_at BIGINT,
  created_at BIGINT NOT NULL
);
CREATE INDEX notifications_user ON notifications(user_id, created_at);

-- Every change to shifts. actor_name NULL means the service itself. old_data and
-- new_data are JSON texts of the record before and after.
CREATE TABLE audit_log (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  created_at BIGINT NOT NULL,
  actor_user_id TEXT,
  actor_name TEXT,
  action TEXT NOT NULL,
  table_name TEXT NOT NULL,
  record_id TEXT NOT NULL,
  old_data TEXT,
  new_data TEXT
);
CREATE INDEX audit_log_org ON audit_log(org_id, created_at);

-- Scheduling settings; an organisation without a row uses the defaults.
CREATE TABLE work_settings (
  org_id TEXT PRIMARY KEY REFERENCES organisations(id),
  weekly_hours_limit DOUBLE PRECISION NOT NULL,
  overtime_multiplier DOUBLE PRECISION NOT NULL,
  breaks_enabled INTEGER NOT NULL,
  updated_at BIGINT NOT NULL
);

CREATE TABLE shift_policies (
  org_id TEXT PRIMARY KEY REFERENCES organisations(id),
  cancel_cutoff_minutes INTEGER NOT NULL,
  edit_cutoff_minutes INTEGER NOT NULL,
  reassign_cutoff_minutes INTEGER NOT NULL,
  open_shift_auto_approve INTEGER NOT NULL,
  no_show_auto_flag INTEGER NOT NULL,
  no_show_grace_after_end_minutes INTEGER NOT NULL,
  late_threshold_minutes INTEGER NOT NULL,
  updated_at BIGINT NOT NULL
);
