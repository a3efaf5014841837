"""Adds the schedule the recommendations bench ranks against to a seeded
SQLite database: one shift to rank (next week's Wednesday 09:00-17:00 UTC, of
the service type with the most required skills), about three assigned shifts
per staff member across that week and the next (some overlapping the ranked
shift, some cancelled), and approved time off for one staff member in fifty.
Prints the ranked shift's id."""
import random
import sqlite3
import sys
import time
import uuid
from datetime import datetime, timedelta, timezone

HOUR = 3_600_000
db = sqlite3.connect(sys.argv[1])
rng = random.Random(7)

org = db.execute("SELECT id FROM organisations ORDER BY created_at LIMIT 1").fetchone()[0]
service_type = db.execute(
    "SELECT t.id FROM service_types t JOIN service_type_skills s ON s.service_type_id = t.id "
    "WHERE t.org_id = ? GROUP BY t.id ORDER BY COUNT(*) DESC, t.id LIMIT 1", (org,)).fetchone()[0]
staff = [r[0] for r in db.execute("SELECT id FROM staff WHERE org_id = ? ORDER BY id", (org,))]

today = datetime.now(timezone.utc).date()
monday = today + timedelta(days=7 - today.weekday())
week_start = int(datetime(monday.year, monday.month, monday.day, tzinfo=timezone.utc).timestamp() * 1000)
ranked_start = week_start + 2 * 24 * HOUR + 9 * HOUR
now = int(time.time() * 1000)


def add_shift(start, hours, status="published", service=None):
    sid = str(uuid.uuid4())
    db.execute(
        "INSERT INTO shifts (id, org_id, start_at, end_at, status, service_type_id, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)", (sid, org, start, start + hours * HOUR, status, service, now, now))
    return sid


ranked = add_shift(ranked_start, 8, service=service_type)
for person in staff:
    for _ in range(3):
        day = rng.randrange(14)
        start = week_start + day * 24 * HOUR + rng.choice([6, 9, 14, 22]) * HOUR
        status = "cancelled" if rng.random() < 0.1 else "published"
        sid = add_shift(start, rng.choice([4, 6, 8, 10]), status)
        db.execute("INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) VALUES (?, ?, ?, ?, ?)",
                   (str(uuid.uuid4()), org, sid, person, now))
for person in staff[::50]:
    db.execute(
        "INSERT INTO time_off_requests (id, org_id, staff_id, kind, start_date, end_date, status, created_at) "
        "VALUES (?, ?, ?, 'vacation', ?, ?, 'approved', ?)",
        (str(uuid.uuid4()), org, person, monday.isoformat(), (monday + timedelta(days=4)).isoformat(), now))
db.commit()
print(ranked)
