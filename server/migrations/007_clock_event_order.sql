-- The order in which a person's clock events were recorded: 1, 2, 3… per
-- staff member. Events are read in time order; two events of one person at the
-- same millisecond (a clock-in and a clock-out made in one instant, or a
-- corrected time equal to a neighbour's) keep the order they were recorded in.
-- Rows from before the column existed read as 0 and fall back to created_at.
ALTER TABLE clock_events ADD COLUMN recorded_order BIGINT NOT NULL DEFAULT 0;
CREATE INDEX clock_events_staff_order ON clock_events(staff_id, occurred_at, recorded_order);
-- The new index starts with the old one's columns.
DROP INDEX clock_events_staff;
