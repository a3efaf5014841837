-- Indexes of the schedule's range reads.
--
-- A range read finds the shifts overlapping [from, to) by their start, looking
-- back at most seven days before `from`. The start index also holds each
-- shift's end and id, so the overlap test and the joins to assignments and
-- segments run inside the index: only the rows a reply needs are read from
-- the table. It replaces the plain (org_id, start_at) index, a prefix of it.
DROP INDEX shifts_org_start;
CREATE INDEX shifts_org_range ON shifts(org_id, start_at, end_at, id);

-- Shifts longer than seven days are few; this partial index finds those that
-- started earlier and still run at `from`. Its predicate is repeated word for
-- word in those queries (both engines match a partial index by its terms).
CREATE INDEX shifts_long_end ON shifts(org_id, end_at) WHERE end_at - start_at > 604800000;

-- A client's shifts in a range (the client's page), without walking every
-- shift of the organisation in that range.
CREATE INDEX shifts_client_start ON shifts(client_id, start_at);
