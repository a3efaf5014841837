#!/usr/bin/env python3
"""SQL that grows a seed-demo organisation to the size bench/week_load.sh
measures: STAFF staff members and SHIFTS shifts in all, about five shifts a
week per person over the weeks around now, so a nine-day window holds the
density of a real schedule. Most shifts have one person, some two, some none
(open, half of them for pickup); some are split in two segments; past ones
are completed, coming ones published with a few drafts and cancellations.

Usage: week_load_seed.py ORG_ID NOW_MS EXISTING_STAFF EXISTING_SHIFTS DIR, where DIR holds
staff.txt, locations.txt, clients.txt and types.txt (one id a line: the
organisation's active staff, locations, active clients and service types).
Writes plain SQL that both SQLite and PostgreSQL accept to stdout. Fixed
seed: the same rows on every run but for the organisation's own ids.
"""
import os
import random
import sys
import uuid

STAFF = 300
SHIFTS = 50_000
BATCH = 500
HOUR = 3_600_000
DAY = 24 * HOUR
WEEK = 7 * DAY
# (start hour UTC, hours): day, evening and overnight shifts.
PATTERNS = [(7, 8), (8, 8), (9, 8), (13, 5), (14, 8), (17, 5), (22, 9)]
NOTES = [
    'Bring the spare key from the office.',
    'Shower day: allow extra time.',
    'Ring twice \u2014 "Mrs K" is hard of hearing.',
    'Weekly shop: list is on the fridge.',
]


def q(v):
    if v is None:
        return 'NULL'
    if isinstance(v, bool):
        return '1' if v else '0'
    if isinstance(v, int):
        return str(v)
    return "'" + str(v).replace("'", "''") + "'"


def inserts(out, head, rows):
    for i in range(0, len(rows), BATCH):
        chunk = rows[i:i + BATCH]
        out.write(head + ' VALUES\n')
        out.write(',\n'.join('(' + ','.join(q(v) for v in r) + ')' for r in chunk))
        out.write(';\n')


def main():
    org, now, folder = sys.argv[1], int(sys.argv[2]), sys.argv[5]
    existing_staff, existing = int(sys.argv[3]), int(sys.argv[4])

    def ids(name):
        with open(os.path.join(folder, name)) as f:
            return [line.strip() for line in f if line.strip()]

    rng = random.Random(20260302)
    uid = lambda: str(uuid.UUID(int=rng.getrandbits(128), version=4))
    locations, clients, types = ids('locations.txt'), ids('clients.txt'), ids('types.txt')
    staff = ids('staff.txt')
    staff_rows = []
    for n in range(max(0, STAFF - existing_staff)):
        sid = uid()
        staff.append(sid)
        staff_rows.append((sid, org, f'Bench Person {n:04d}', None, None, 'Casual', 1, None, now, now))

    count = max(0, SHIFTS - existing)
    # Weeks before and after now in the proportion of a schedule kept for a
    # while: most of it history, a month planned ahead.
    weeks = count / (len(staff) * 5)
    first = now // DAY * DAY - int(weeks * 0.85) * WEEK
    span_days = int(weeks * 7) + 1
    shift_rows, assignment_rows, segment_rows = [], [], []
    for _ in range(count):
        hour, hours = rng.choice(PATTERNS)
        start = first + rng.randrange(span_days) * DAY + hour * HOUR
        end = start + hours * HOUR
        sid = uid()
        status, reason = ('completed' if end <= now else 'published'), None
        if end > now and rng.random() < 0.05:
            status = 'draft'
        if rng.random() < 0.03:
            status, reason = 'cancelled', 'Client in hospital.'
        people = [rng.choice(staff)]
        open_for_pickup = False
        if status != 'completed' and rng.random() < 0.10:
            people = []
            open_for_pickup = rng.random() < 0.5
        elif rng.random() < 0.03:
            people.append(rng.choice(staff))
            people = list(dict.fromkeys(people))
        service = rng.choice(types)
        shift_rows.append((
            sid, org, None, None, start, end, status,
            rng.choice(clients) if rng.random() < 0.85 else None, service, rng.choice(locations),
            rng.choice(NOTES) if rng.random() < 0.15 else None, 30 if hours >= 6 else None,
            len(people) or 1, open_for_pickup, reason, False, False, None, now, now))
        for p in people:
            assignment_rows.append((uid(), org, sid, p, now))
        if rng.random() < 0.08:
            mid = start + hours * HOUR // 2
            segment_rows.append((uid(), org, sid, 0, service, start, mid))
            segment_rows.append((uid(), org, sid, 1, rng.choice(types), mid, end))

    out = sys.stdout
    out.write('BEGIN;\n')
    inserts(out, 'INSERT INTO staff (id, org_id, full_name, email, phone, employment_type, active, '
                 'user_id, created_at, updated_at)', staff_rows)
    inserts(out, 'INSERT INTO shifts (id, org_id, series_id, occurrence_start, start_at, end_at, status, '
                 'client_id, service_type_id, location_id, notes, break_minutes, min_staff, '
                 'open_for_pickup, cancellation_reason, payroll_approved, billing_approved, created_by, '
                 'created_at, updated_at)', shift_rows)
    inserts(out, 'INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at)',
            assignment_rows)
    inserts(out, 'INSERT INTO shift_segments (id, org_id, shift_id, position, service_type_id, '
                 'start_at, end_at)', segment_rows)
    out.write('COMMIT;\n')
    print(f'{len(staff_rows)} staff, {len(shift_rows)} shifts, {len(assignment_rows)} assignments, '
          f'{len(segment_rows)} segments', file=sys.stderr)


if __name__ == '__main__':
    main()
