-- Indexes of the schedule's range reads and of the staff recommendations.
--
-- A range read finds the shifts overlapping [from, to) by their start, looking
-- back at most seven days before `from`. Ranking staff for a shift reads every
-- shift of its week (each person's scheduled hours) and every shift starting
-- up to a week before it (overlaps), leaving out cancelled ones. This index
-- holds every column those reads need (end, id, status), so they walk the
-- index alone instead of fetching table rows, and the id joins each shift to
-- its assignments and segments. It replaces the plain (org_id, start_at)
-- index, a prefix of it.
DROP INDEX shifts_org_start;
CREATE INDEX shifts_org_span ON shifts(org_id, start_at, end_at, id, status);

-- Shifts longer than seven days are few; this partial index finds those that
-- started earlier and still run at `from`. Its predicate is repeated word for
-- word in those queries (both engines match a partial index by its terms).
CREATE INDEX shifts_long_end ON shifts(org_id, end_at) WHERE end_at - start_at > 604800000;

-- A client's shifts in a range (the client's page), without walking every
-- shift of the organisation in that range.
CREATE INDEX shifts_client_start ON shifts(client_id, start_at);
