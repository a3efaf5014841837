-- Where the phone was when a staff member clocked from the mobile app, in
-- decimal degrees (WGS 84). Both are NULL for events made in the office and
-- for phones that sent no position. The position is kept with the event only.
ALTER TABLE clock_events ADD COLUMN latitude DOUBLE PRECISION;
ALTER TABLE clock_events ADD COLUMN longitude DOUBLE PRECISION;
