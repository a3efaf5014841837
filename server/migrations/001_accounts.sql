-- Organisations, their users, the per-organisation role matrix, one-time codes,
-- throttling records, platform administrators and server secrets.
-- Instants are integer milliseconds since the epoch (UTC); flags are 0/1 integers.

CREATE TABLE organisations (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  timezone TEXT NOT NULL DEFAULT 'UTC',
  clients_enabled INTEGER NOT NULL DEFAULT 1,
  active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL
);

-- email_key is the trimmed, lower-cased address: one account per address.
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  org_id TEXT NOT NULL REFERENCES organisations(id),
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  full_name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  role TEXT NOT NULL,
  location_id TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  email_verified INTEGER NOT NULL DEFAULT 0,
  tokens_valid_after BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL
);
CREATE INDEX users_org ON users(org_id);

-- Only pairs that someone set are stored; the defaults fill the rest.
CREATE TABLE role_permissions (
  org_id TEXT NOT NULL REFERENCES organisations(id),
  role TEXT NOT NULL,
  permission TEXT NOT NULL,
  granted INTEGER NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (org_id, role, permission)
);

-- At most one live code per user and purpose: a new code replaces the old one.
CREATE TABLE one_time_codes (
  user_id TEXT NOT NULL REFERENCES users(id),
  purpose TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  PRIMARY KEY (user_id, purpose)
);

CREATE TABLE throttle_events (
  scope TEXT NOT NULL,
  subject TEXT NOT NULL,
  at BIGINT NOT NULL
);
CREATE INDEX throttle_events_lookup ON throttle_events(scope, subject, at);

CREATE TABLE platform_admins (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  full_name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  active INTEGER NOT NULL DEFAULT 1,
  created_at BIGINT NOT NULL
);

CREATE TABLE server_secrets (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
