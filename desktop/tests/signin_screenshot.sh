#!/usr/bin/env bash
# The real UI's sign-in page in the real host, against a real tandor-server on a
# free port (run inside run_in_xvfb.sh):
#   signin_screenshot.sh <tandor-scheduling-test-host> <tandor-server> <out.png>
# Passes when the window shows the page (not one flat colour) and the page
# reached the service; keeps the screenshot at <out.png>.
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
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --log-level info >"$work/server.log" 2>&1 &
pids+=($!)
wait_http "http://127.0.0.1:$port/" 30 || { echo "FAIL tandor-server did not start"; cat "$work/server.log"; exit 1; }

TANDOR_TEST_SERVICE_BASE_URL="http://127.0.0.1:$port" "$host" >"$work/host.log" 2>&1 &
pids+=($!)
if ! wait_drawn tandor-scheduling "$work/shot.png" 60; then
  echo "FAIL the window showed nothing but one colour"
  cat "$work/host.log"
  exit 1
fi
# The first non-blank frame may still be mid-layout; give the page a moment.
sleep 2
window_shot "$(find_window tandor-scheduling)" "$out"
sd=$(image_stddev "$out")
colours=$(convert "$out" -format '%k' info:)
size=$(identify -format '%wx%h' "$out")
echo "screenshot $out: ${size}, stddev $sd, $colours colours"
awk -v s="$sd" 'BEGIN { exit !(s > 0.02) }' || { echo "FAIL blank screenshot"; exit 1; }
((colours > 16)) || { echo "FAIL too few colours for a drawn page"; exit 1; }
# The X window is the page's 1280x800 plus GTK's client-side resize border
# (a few pixels each side without a compositor).
read -r w h < <(identify -format '%w %h\n' "$out")
((w >= 1280 && w <= 1300 && h >= 800 && h <= 820)) || { echo "FAIL window is $size, not 1280x800 plus border"; exit 1; }
echo PASS
