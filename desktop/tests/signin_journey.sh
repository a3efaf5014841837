#!/usr/bin/env bash
# A person signs in through the real UI in the real host window: the page, on
# the tandor://localhost origin, reaches a real tandor-server across origins
# and the signed-in frame appears (run inside run_in_xvfb.sh):
#   signin_journey.sh <tandor-scheduling-test-host> <tandor-server> <out.png>
# Keys and clicks come from xdotool; the frame is recognised by the server
# having answered the sign-in and the screenshot no longer being the sign-in
# page (the sidebar column is drawn on the left).
set -euo pipefail
host=$1 server=$2 out=$3
source "$(dirname "$0")/gui_helpers.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(free_port)
base="http://127.0.0.1:$port"
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --log-level debug >"$work/server.log" 2>&1 &
pids+=($!)
wait_http "$base/" 30 || { echo "FAIL tandor-server did not start"; cat "$work/server.log"; exit 1; }

email="dee@desk.example.com"
password="desk-password-1"
curl -sf -X POST "$base/api/auth/register-org" -H 'Content-Type: application/json' \
  -d "{\"org_name\":\"Desk Org\",\"full_name\":\"Dee Desk\",\"email\":\"$email\",\"password\":\"$password\"}" >/dev/null
code=$(grep -ohE 'code is [0-9]{6}' "$work"/data/mail/*.eml | grep -oE '[0-9]{6}')
curl -sf -X POST "$base/api/auth/verify-email" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$email\",\"code\":\"$code\"}" >/dev/null

TANDOR_TEST_SERVICE_BASE_URL="$base" "$host" >"$work/host.log" 2>&1 &
pids+=($!)
wait_drawn tandor-scheduling "$work/first.png" 60 || { echo "FAIL nothing drawn"; cat "$work/host.log"; exit 1; }
sleep 2
win=$(find_window tandor-scheduling)

# Field positions of the sign-in form in a 1280x800 window (form centred in
# the right half). Typing is given time to land before focus moves on.
xdotool mousemove --window "$win" 965 386 click 1
sleep 0.5
xdotool type --delay 30 "$email"
sleep 1.5
xdotool mousemove --window "$win" 940 455 click 1
sleep 0.5
xdotool type --delay 30 "$password"
sleep 1.5
xdotool key Return

for _ in $(seq 40); do
  grep -q "POST /api/auth/desktop-login 200" "$work/server.log" &&
    grep -q "GET /api/permissions/me 200" "$work/server.log" && break
  sleep 0.25
done
grep -q "POST /api/auth/desktop-login 200" "$work/server.log" || {
  echo "FAIL the page did not sign in"; grep -E "OPTIONS|auth" "$work/server.log" | tail; exit 1; }
grep -q "OPTIONS /api/auth/desktop-login" "$work/server.log" &&
  echo "cross-origin preflight answered" || true
sleep 2
window_shot "$win" "$out"
# The sign-in page's left half is a blue gradient; the frame's sidebar is a
# light grey column. Sample the pixel at (30, 300).
pixel=$(convert "$out" -format '%[fx:int(255*p{30,300}.r)],%[fx:int(255*p{30,300}.g)],%[fx:int(255*p{30,300}.b)]' info:)
IFS=, read -r r g b <<<"$pixel"
echo "sidebar pixel rgb($r,$g,$b)"
((r > 200 && g > 200 && b > 200)) || { echo "FAIL the signed-in frame is not shown"; exit 1; }
echo PASS
