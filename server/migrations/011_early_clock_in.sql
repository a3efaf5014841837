-- How many minutes before a shift's start its staff may clock in, per
-- organisation (0 to 240). Rows saved before this column existed keep the
-- window the service always had, 30 minutes.
ALTER TABLE mobile_settings ADD COLUMN early_clock_in_minutes INTEGER NOT NULL DEFAULT 30;
