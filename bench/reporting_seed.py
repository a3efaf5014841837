#!/usr/bin/env python3
"""SQL that gives a seed-demo organisation a year of history for
bench/reporting.sh: WEEKS weeks of shifts before the demo's own schedule
(which starts at last week's Monday), about 6,400 shifts a week at scale 50.

Each staff member keeps one pattern all year: a third work full time (five
8-hour shifts, a sixth in one week of four, so their week passes a 40-hour
limit and the overtime multiplier applies), two fifths part time (three
shifts) and the rest casually (one or two). Most shifts have a client and a
service type, both sites (two zones) are used, some shifts are split in two
segments of different service types, a few have a second person, a few are
cancelled, drafts or open. Shifts before now are completed.

Usage: reporting_seed.py ORG_ID NOW_MS FIRST_DEMO_START_MS WEEKS DIR, where
DIR holds staff.txt, locations.txt, clients.txt and types.txt (one id a
line). Writes plain SQL that both SQLite and PostgreSQL accept to stdout.
Fixed seed: the same shifts on every run but for the organisation's own ids.
"""
import os
import random
import sys
import uuid

BATCH = 1000
MINUTE = 60_000
HOUR = 60 * MINUTE
DAY = 24 * HOUR
WEEK = 7 * DAY
# (start hour UTC, hours): mornings, days, evenings and waking nights in New
# York and London hours.
PATTERNS = [(12, 8), (13, 8), (14, 8), (7, 8), (9, 8), (18, 5), (19, 8), (22, 6), (2, 9)]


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
    org, now, first_demo = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    weeks, folder = int(sys.argv[4]), sys.argv[5]

    def ids(name):
        with open(os.path.join(folder, name)) as f:
            return sorted(line.strip() for line in f if line.strip())

    rng = random.Random(20261217)
    uid = lambda: str(uuid.UUID(int=rng.getrandbits(128), version=4))
    staff, locations = ids('staff.txt'), ids('locations.txt')
    clients, types = ids('clients.txt'), ids('types.txt')

    # Each person's pattern: shifts per week (a full-timer's sixth shift is
    # drawn week by week).
    patterns = []
    for _ in staff:
        r = rng.random()
        patterns.append('full' if r < 0.33 else 'part' if r < 0.73 else 'casual')

    # Whole UTC weeks ending where the demo's schedule begins.
    first = (first_demo // DAY) * DAY - weeks * WEEK
    shift_rows, assignment_rows, segment_rows = [], [], []
    for w in range(weeks):
        week_start = first + w * WEEK
        for person, pattern in zip(staff, patterns):
            if pattern == 'full':
                count = 6 if rng.random() < 0.25 else 5
            elif pattern == 'part':
                count = 3
            else:
                count = rng.choice((1, 2))
            for day in rng.sample(range(7), count):
                hour, hours = rng.choice(PATTERNS) if pattern != 'full' else rng.choice(PATTERNS[:5])
                start = week_start + day * DAY + hour * HOUR
                end = start + hours * HOUR
                if end > first_demo:
                    continue
                sid = uid()
                status, reason = ('completed' if end <= now else 'published'), None
                r = rng.random()
                if r < 0.03:
                    status, reason = 'cancelled', 'Client in hospital.'
                elif r < 0.04:
                    status = 'draft'
                people = [person]
                open_for_pickup = False
                r = rng.random()
                if r < 0.01:
                    people, open_for_pickup, status = [], True, 'published'
                elif r < 0.04:
                    other = rng.choice(staff)
                    if other != person:
                        people.append(other)
                service = rng.choice(types) if rng.random() < 0.97 else None
                client = rng.choice(clients) if rng.random() < 0.85 else None
                shift_rows.append((
                    sid, org, start, end, status, client, service, rng.choice(locations),
                    30 if hours >= 6 else None, max(1, len(people)), open_for_pickup, reason,
                    status == 'completed', status == 'completed', now, now))
                for p in people:
                    assignment_rows.append((uid(), org, sid, p, now))
                if service is not None and rng.random() < 0.08:
                    mid = start + (hours * HOUR) // 2 + rng.choice((-30, 0, 30)) * MINUTE
                    segment_rows.append((uid(), org, sid, 0, service, start, mid))
                    segment_rows.append((uid(), org, sid, 1, rng.choice(types), mid, end))

    out = sys.stdout
    out.write('BEGIN;\n')
    inserts(out, 'INSERT INTO shifts (id, org_id, start_at, end_at, status, client_id, '
                 'service_type_id, location_id, break_minutes, min_staff, open_for_pickup, '
                 'cancellation_reason, payroll_approved, billing_approved, created_at, updated_at)',
            shift_rows)
    inserts(out, 'INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at)',
            assignment_rows)
    inserts(out, 'INSERT INTO shift_segments (id, org_id, shift_id, position, service_type_id, '
                 'start_at, end_at)', segment_rows)
    out.write('COMMIT;\n')
    print(f'{len(shift_rows)} shifts, {len(assignment_rows)} assignments, '
          f'{len(segment_rows)} segments', file=sys.stderr)


if __name__ == '__main__':
    main()
