-- Index of the staff recommendations' reads.
--
-- Ranking staff for a shift reads every shift of its week (each person's
-- scheduled hours) and every shift starting up to a week before it (overlaps)
-- for the whole organisation, leaving out cancelled ones. This index holds
-- every column those reads need, status included, so they walk the index
-- alone instead of fetching thousands of table rows; the id joins each shift
-- to its assignments. shifts_org_range (migration 005) is a prefix of it.
CREATE INDEX shifts_org_span ON shifts(org_id, start_at, end_at, id, status);
