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

source bench/lib/http_bench.sh

"$BIN" seed-demo --scale "$SCALE" --data-dir "$work/data" --log-level warn >"$work/seed.txt"
email=$(sed -n 's/^Sign in as \(.*\) with the password .*/\1/p' "$work/seed.txt")
password=$(sed -n 's/^Sign in as .* with the password \(.*\)$/\1/p' "$work/seed.txt")

# The ranked shift and the other shifts, written straight into the database
# before the server starts.
shift_id=$(python3 bench/recommendations_seed.py "$work/data/tandor.db")

start_server "$BIN" --data-dir "$work/data"

BENCH_BASE="$base" BENCH_EMAIL="$email" BENCH_PASSWORD="$password" BENCH_SHIFT="$shift_id" \
  node bench/recommendations.mjs
