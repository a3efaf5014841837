-- Workforce records: skills, locations, service types, staff with their skills,
-- weekly availability and pay rates, clients, billing rates and invitations.
-- Money is stored in whole cents; calendar dates as 'yyyy-MM-dd' texts, which
-- sort in date order; wall-clock times as 'HH:MM:SS' texts.

-- name_key is the trimmed, lower-cased name: one skill per name and organisation.
CREATE TABLE skills (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (org_id, name_key)
);

-- timezone NULL means the organisation's zone applies.
CREATE TABLE locations (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  name TEXT NOT NULL,
  address TEXT,
  timezone TEXT,
  latitude DOUBLE PRECISION,
  longitude DOUBLE PRECISION,
  active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL
);
CREATE INDEX locations_org ON locations(org_id, created_at);

CREATE TABLE service_types (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  name TEXT NOT NULL,
  color TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL
);
CREATE INDEX service_types_org ON service_types(org_id, created_at);

CREATE TABLE service_type_skills (
  service_type_id TEXT NOT NULL REFERENCES service_types(id) ON DELETE CASCADE,
  skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
  PRIMARY KEY (service_type_id, skill_id)
);
CREATE INDEX service_type_skills_skill ON service_type_skills(skill_id);

-- user_id links the staff-side login; several organisations' staff rows may
-- link the same account (an accepted invitation).
CREATE TABLE staff (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  full_name TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  employment_type TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  user_id TEXT REFERENCES users(id),
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX staff_org ON staff(org_id, created_at);
CREATE INDEX staff_user ON staff(user_id);

CREATE TABLE staff_skills (
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
  PRIMARY KEY (staff_id, skill_id)
);
CREATE INDEX staff_skills_skill ON staff_skills(skill_id);

-- day_of_week: 0 = Monday … 6 = Sunday. Times are wall-clock in the zone of
-- the shift's location (else the organisation's zone).
CREATE TABLE staff_availability (
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  day_of_week INTEGER NOT NULL,
  start_time TEXT NOT NULL,
  end_time TEXT NOT NULL,
  PRIMARY KEY (staff_id, day_of_week, start_time)
);

-- One entry per staff member, skill and date; a later-dated entry supersedes.
CREATE TABLE pay_rates (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  staff_id TEXT NOT NULL REFERENCES staff(id) ON DELETE CASCADE,
  skill_id TEXT NOT NULL REFERENCES skills(id) ON DELETE CASCADE,
  rate_cents BIGINT NOT NULL,
  effective_date TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (staff_id, skill_id, effective_date)
);
CREATE INDEX pay_rates_org ON pay_rates(org_id, skill_id, effective_date);

CREATE TABLE clients (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  full_name TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  address TEXT,
  notes TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE INDEX clients_org ON clients(org_id, created_at);

-- client_key is the client id, or '' for the service type's default rate, so
-- one entry per service type, client and date is a plain unique key.
CREATE TABLE billing_rates (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  service_type_id TEXT NOT NULL REFERENCES service_types(id) ON DELETE CASCADE,
  client_id TEXT REFERENCES clients(id) ON DELETE CASCADE,
  client_key TEXT NOT NULL,
  rate_cents BIGINT NOT NULL,
  effective_date TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (service_type_id, client_key, effective_date)
);
CREATE INDEX billing_rates_org ON billing_rates(org_id, effective_date);

-- An invitation for an existing account to join as a staff member. Pending
-- while accepted_at is NULL.
CREATE TABLE org_invites (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  staff_id TEXT REFERENCES staff(id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL,
  role TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id),
  created_at BIGINT NOT NULL,
  accepted_at BIGINT
);
CREATE INDEX org_invites_org ON org_invites(org_id, accepted_at);
CREATE INDEX org_invites_user ON org_invites(user_id, accepted_at);
