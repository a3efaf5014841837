#!/usr/bin/env python3
"""The attendance scan over 2,000 staff and 50,000 shifts (SQLite); see
attendance_scan.sh. Seeds the database directly, starts tandor-server with the
test clock and without its own scan thread (--run-jobs false), and runs passes
through POST /api/test/attendance-scan, which reports each pass's time as
measured inside the server."""
import json
import os
import random
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request
import uuid

STAFF = 2_000
SHIFTS = 50_000
DAYS = 70  # shifts spread over 35 days back and 35 ahead
PASSES = int(os.environ.get("BENCH_PASSES", "30"))
BIN = os.environ.get("TANDOR_SERVER_BIN", os.path.join(os.path.dirname(__file__), "../build/server/tandor-server"))
HOUR = 3_600_000


def seed(db_path, now):
    rng = random.Random(7)
    con = sqlite3.connect(db_path)
    org = str(uuid.uuid4())
    con.execute("INSERT INTO organisations (id, name, created_at) VALUES (?, 'Bench Org', 0)", (org,))
    users, staff = [], []
    for i in range(STAFF):
        uid, sid = str(uuid.uuid4()), str(uuid.uuid4())
        users.append((uid, org, f"s{i}@bench.test", f"s{i}@bench.test", f"Staff {i}", "x", "staff", 0))
        staff.append((sid, org, f"Staff {i}", uid, 0, 0))
    con.executemany("INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, created_at) VALUES (?,?,?,?,?,?,?,?)", users)
    con.executemany("INSERT INTO staff (id, org_id, full_name, user_id, created_at, updated_at) VALUES (?,?,?,?,?,?)", staff)
    shifts, assignments, events = [], [], []
    first = now - DAYS // 2 * 24 * HOUR
    counts = {"completed": 0, "never clocked into": 0, "in_progress": 0, "published": 0}
    for i in range(SHIFTS):
        start = first + rng.randrange(DAYS * 24 * 60) * 60_000
        end = start + 8 * HOUR
        sid, person = str(uuid.uuid4()), staff[i % STAFF][0]
        if end < now:
            status = "published" if rng.random() < 0.02 else "completed"
            counts["never clocked into" if status == "published" else "completed"] += 1
        elif start <= now:
            status = "in_progress"
            counts["in_progress"] += 1
        else:
            status = "published"
            counts["published"] += 1
        shifts.append((sid, org, start, end, status, 0, 0))
        assignments.append((str(uuid.uuid4()), org, sid, person, 0))
        if status in ("completed", "in_progress"):
            events.append((str(uuid.uuid4()), org, person, sid, "clock_in", start, 1, start))
        if status == "completed":
            events.append((str(uuid.uuid4()), org, person, sid, "clock_out", end, 2, end))
    con.executemany("INSERT INTO shifts (id, org_id, start_at, end_at, status, created_at, updated_at) VALUES (?,?,?,?,?,?,?)", shifts)
    con.executemany("INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) VALUES (?,?,?,?,?)", assignments)
    con.executemany("INSERT INTO clock_events (id, org_id, staff_id, shift_id, event_type, occurred_at, recorded_order, created_at) VALUES (?,?,?,?,?,?,?,?)", events)
    con.commit()
    con.execute("ANALYZE")
    con.close()
    return counts


def call(base, path, body):
    req = urllib.request.Request(base + path, data=json.dumps(body).encode(), method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=60) as r:
        return json.loads(r.read())


def summary(label, values):
    values = sorted(values)
    p90 = values[min(len(values) - 1, int(len(values) * 0.9))]
    print(f"{label:<46} median {statistics.median(values):8.2f} ms   p90 {p90:8.2f} ms   max {values[-1]:8.2f} ms")


def main():
    with tempfile.TemporaryDirectory(prefix="tandor-bench-scan-") as data:
        subprocess.run([BIN, "migrate", "--data-dir", data, "--log-level", "warn"], check=True)
        t0 = time.time()
        counts = seed(os.path.join(data, "tandor.db"), int(time.time() * 1000))
        print(f"seeded {STAFF} staff and {SHIFTS} shifts in {time.time() - t0:.1f} s: " +
              ", ".join(f"{v} {k}" for k, v in counts.items()))
        server = subprocess.Popen([BIN, "--data-dir", data, "--listen", "127.0.0.1:0", "--test-clock",
                                   "--run-jobs", "false", "--log-level", "info"],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            port = None
            for line in server.stdout:
                m = re.search(r"listening on http://127\.0\.0\.1:(\d+)", line)
                if m:
                    port = int(m.group(1))
                    break
            if port is None:
                sys.exit("the server did not start")
            base = f"http://127.0.0.1:{port}"
            first = call(base, "/api/test/attendance-scan", {})
            print(f"first pass (judges the last week's ended shifts): {first['pass_ms']:.1f} ms, "
                  f"{first['flagged']} flagged, {first['alerts']} alerts")
            idle, minute, alerts = [], [], 0
            for _ in range(PASSES):
                idle.append(call(base, "/api/test/attendance-scan", {})["pass_ms"])
            for _ in range(PASSES):
                call(base, "/api/test/clock", {"advance_seconds": 60})
                r = call(base, "/api/test/attendance-scan", {})
                minute.append(r["pass_ms"])
                alerts += r["alerts"] + r["flagged"]
            summary("pass with nothing to do (goal < 5 ms)", idle)
            summary(f"passes a minute apart ({alerts} alerts/flags)", minute)
        finally:
            server.terminate()
            server.wait(timeout=10)


if __name__ == "__main__":
    main()
