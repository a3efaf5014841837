#!/usr/bin/env bash
# A planner describes two single shifts and a weekly series in one sentence in
# the AI Schedule dialog of the real UI, in the real host window, through the
# real on-device parser and a real tandor-server; the service then holds
# exactly what was asked (run inside run_in_xvfb.sh):
#   ai_schedule_journey.sh <tandor-scheduling-test-host> <tandor-server>
# The page is driven by ai_schedule_journey.js (evaluated by the test host);
# the outcome is read back through the REST API with curl. The location is in
# New York, so the single shifts must carry New York wall-clock times whatever
# the machine's zone, and the overnight one must end the next morning.
set -euo pipefail
host=$1 server=$2
here=$(dirname "$0")
source "$here/gui_helpers.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL $*"
  echo "--- host output"; grep -E "JOURNEY|CONSOLE|script" "$work/host.log" | tail -20 || true
  echo "--- server requests"; grep -E "(GET|POST) /api" "$work/server.log" | tail -20 || true
  exit 1
}

port=$(free_port)
base="http://127.0.0.1:$port"
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --log-level debug >"$work/server.log" 2>&1 &
pids+=($!)
wait_http "$base/" 30 || { echo "FAIL tandor-server did not start"; cat "$work/server.log"; exit 1; }

email="ava@ai.example.com"
password="ai-journey-password-1"
json='Content-Type: application/json'
curl -sf -X POST "$base/api/auth/register-org" -H "$json" \
  -d "{\"org_name\":\"AI Org\",\"full_name\":\"Ava Planner\",\"email\":\"$email\",\"password\":\"$password\"}" >/dev/null
code=$(grep -ohE 'code is [0-9]{6}' "$work"/data/mail/*.eml | grep -oE '[0-9]{6}')
curl -sf -X POST "$base/api/auth/verify-email" -H "$json" -d "{\"email\":\"$email\",\"code\":\"$code\"}" >/dev/null
token=$(curl -sf -X POST "$base/api/auth/desktop-login" -H "$json" \
  -d "{\"email\":\"$email\",\"password\":\"$password\"}" | python3 -c 'import json,sys; print(json.load(sys.stdin)["token"])')
auth="Authorization: Bearer $token"
api() { curl -sf -H "$auth" -H "$json" "$@"; }
id_of() { python3 -c 'import json,sys; print(json.load(sys.stdin)["id"])'; }

location=$(api -X POST "$base/api/locations" -d '{"name":"Downtown","timezone":"America/New_York"}' | id_of)
jane=$(api -X POST "$base/api/staff" -d '{"full_name":"Jane Smith"}' | id_of)
sam=$(api -X POST "$base/api/staff" -d '{"full_name":"Sam Lee"}' | id_of)

sentence="Jane tomorrow 9-5 at Downtown, Sam on Friday 10pm-6am at Downtown, and Jane every Monday 10-2 for 4 weeks at Downtown"
python3 - "$email" "$password" "$sentence" >"$work/driver.js" <<'EOF'
import json, sys
email, password, sentence = sys.argv[1:4]
print("const JOURNEY = " + json.dumps({"email": email, "password": password, "sentence": sentence, "drafts": 3}) + ";")
EOF
cat "$here/ai_schedule_journey.js" >>"$work/driver.js"

TANDOR_TEST_SERVICE_BASE_URL="$base" TANDOR_TEST_PAGE_SCRIPT="$work/driver.js" "$host" >"$work/host.log" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do
  grep -qE "JOURNEY (DONE|FAIL)" "$work/host.log" && break
  sleep 0.1
done
grep -o "JOURNEY step.*" "$work/host.log" || true
grep -q "JOURNEY DONE" "$work/host.log" || fail "the journey did not finish: $(grep -o 'JOURNEY FAIL.*' "$work/host.log" || echo 'no answer from the page')"

# The series' occurrences are generated in the background; wait for all four.
from=$(date -u -d '-1 day' +%Y-%m-%dT%H:%M:%S.000Z)
to=$(date -u -d '+45 days' +%Y-%m-%dT%H:%M:%S.000Z)
for _ in $(seq 120); do
  api "$base/api/shifts?from=$from&to=$to" >"$work/shifts.json"
  [[ $(python3 -c 'import json,sys; print(sum(1 for s in json.load(open(sys.argv[1])) if s["series_id"]))' "$work/shifts.json") == 4 ]] && break
  sleep 0.5
done
for id in $(python3 -c 'import json,sys; print(" ".join(s["id"] for s in json.load(open(sys.argv[1]))))' "$work/shifts.json"); do
  printf '%s %s\n' "$id" "$(api "$base/api/shifts/$id/assignments")"
done >"$work/assignments.txt"

python3 - "$work/shifts.json" "$work/assignments.txt" "$location" "$jane" "$sam" <<'EOF' || fail "the service does not hold what was asked"
import json, sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

shifts = json.load(open(sys.argv[1]))
assigned = {}
for line in open(sys.argv[2]):
    shift_id, reply = line.split(" ", 1)
    assigned[shift_id] = sorted(a["staff_id"] for a in json.loads(reply))
location, jane, sam = sys.argv[3:6]
ny = ZoneInfo("America/New_York")

def wall(instant):
    return datetime.fromisoformat(instant.replace("Z", "+00:00")).astimezone(ny)

def check(ok, message):
    if not ok:
        print("mismatch:", message)
        for s in shifts:
            print("  ", s["start_at"], s["end_at"], s["series_id"], s["location_id"], assigned.get(s["id"]))
        sys.exit(1)

singles = sorted((s for s in shifts if not s["series_id"]), key=lambda s: wall(s["start_at"]).hour)
series = [s for s in shifts if s["series_id"]]
check(len(singles) == 2, f"{len(singles)} single shifts, expected 2")
check(all(s["location_id"] == location for s in shifts), "every shift is at Downtown")

day, night = singles
start, end = wall(day["start_at"]), wall(day["end_at"])
check((start.hour, start.minute, end.hour, end.date()) == (9, 0, 17, start.date()), "Jane's shift is 09:00-17:00 New York time")
check(assigned[day["id"]] == [jane], "Jane is assigned to her single shift")
start, end = wall(night["start_at"]), wall(night["end_at"])
check((start.hour, end.hour, end.date()) == (22, 6, start.date() + timedelta(days=1)), "Sam's night runs 22:00 to 06:00 the next day")
check(start.weekday() == 4, "Sam's night starts on a Friday")
check(assigned[night["id"]] == [sam], "Sam is assigned to his night")

check(len(series) == 4 and len({s["series_id"] for s in series}) == 1, "one series of four occurrences")
for s in series:
    start = wall(s["start_at"])
    check((start.weekday(), start.hour, wall(s["end_at"]).hour) == (0, 10, 14), "each occurrence is Monday 10:00-14:00")
    check(assigned[s["id"]] == [], "the series' shifts are left without staff")
print("two single shifts and a series of four, as asked")
EOF
echo PASS
