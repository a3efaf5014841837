#!/usr/bin/env bash
# GET /api/shifts/{id}/recommendations in an organisation of 2,000 staff
# (seed-demo --scale 50: skills, availability and pay rates), with about three
# assigned shifts per person around the ranked shift's week and some approved
# time off, on SQLite. Requests are sent one after another (see
# recommendations.mjs); prints p50, p90 and p99 against the goal p50 <= 20 ms.
# Prints figures only; never fails because the machine is slow.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
SCALE=${BENCH_SCALE:-50}

work=$(mktemp -d)
cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

"$BIN" seed-demo --scale "$SCALE" --data-dir "$work/data" --log-level warn >"$work/seed.txt"
email=$(sed -n 's/^Sign in as \(.*\) with the password .*/\1/p' "$work/seed.txt")
password=$(sed -n 's/^Sign in as .* with the password \(.*\)$/\1/p' "$work/seed.txt")

# The ranked shift and the other shifts, written straight into the database
# before the server starts.
shift_id=$(python3 bench/recommendations_seed.py "$work/data/tandor.db")

"$BIN" --data-dir "$work/data" --listen 127.0.0.1:0 --log-level info ${BENCH_SERVER_ARGS:-} >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start:"; cat "$work/server.log"; exit 0; }

BENCH_BASE="http://127.0.0.1:$port" BENCH_EMAIL="$email" BENCH_PASSWORD="$password" BENCH_SHIFT="$shift_id" \
  node bench/recommendations.mjs
