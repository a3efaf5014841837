-- Who has proven an address. email_verified means "may sign in"; email_proven
-- means someone entered a code mailed to the address (e-mail verification or
-- a password reset). Logins an organisation makes for someone may sign in at
-- once but stay unproven: they work only inside that organisation until their
-- owner enters a code.
ALTER TABLE users ADD COLUMN email_proven INTEGER NOT NULL DEFAULT 0;
-- When the address was proven; NULL for addresses proven before it was recorded.
ALTER TABLE users ADD COLUMN email_proven_at BIGINT;

-- Owners who registered and entered their code proved their address. Logins
-- that organisations made (staff and team logins) cannot be told apart from
-- ones whose owner later reset the password, so they count as unproven.
UPDATE users SET email_proven = 1 WHERE role = 'owner' AND email_verified = 1;

-- A sign-up with an address that an unproven organisation-made login holds.
-- It waits for the code mailed to the address (issued to the holding login as
-- an e-mail verification code); entering it creates the organisation with
-- new_user_id as its owner and moves the address to that account. At most one
-- per holding login: a later sign-up replaces it.
CREATE TABLE pending_registrations (
  user_id TEXT PRIMARY KEY REFERENCES users(id),
  new_user_id TEXT NOT NULL,
  email TEXT NOT NULL,
  org_name TEXT NOT NULL,
  full_name TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
