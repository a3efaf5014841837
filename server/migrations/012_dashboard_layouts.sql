-- Reporting: each office user's dashboard layout, and the indexes the
-- reports and money figures read through.

-- The layout is the JSON text of the user's widget placements, as the
-- service last accepted it. One row per user; no row means "use the default".
CREATE TABLE dashboard_layouts (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  layout TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);

-- Split shifts' segments by start: the money figures read the segments of
-- the shifts starting in a range with one range scan instead of one probe
-- per shift (a segment never starts before its shift).
CREATE INDEX shift_segments_org_start ON shift_segments(org_id, start_at);

-- The audit log filtered by action or table over a range, newest first.
CREATE INDEX audit_log_org_action ON audit_log(org_id, action, created_at);
