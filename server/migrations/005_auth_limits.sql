-- Throttle events get an id, so that one request can take back the events it
-- recorded (an attempt that did not count after all) without touching others
-- of the same subject. Rows from before have none; they only age out.
ALTER TABLE throttle_events ADD COLUMN id TEXT;

-- Tokens signed out before they expire, by their jti claim. A row is needed
-- only until the token's own expiry (expires_at, ms); later rows are pruned.
CREATE TABLE revoked_tokens (
  jti TEXT PRIMARY KEY,
  expires_at BIGINT NOT NULL
);
CREATE INDEX revoked_tokens_expiry ON revoked_tokens(expires_at);
