#!/usr/bin/env bash
# Series generation: 1,000 weekly series turned into their occurrences for the
# next 90 days, beside a raw bulk INSERT of the same rows into the same
# database in the same run (goal: generation within 2x the raw insert's time).
# Also shows the path a new series takes, one generation job per series run by
# the job runner. On SQLite, and on a throwaway PostgreSQL when
# scripts/start-postgres can start one. Prints figures only; never fails
# because the machine is slow.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
SERIES=${BENCH_SERIES:-1000}

work=$(mktemp -d)
pg_dir=
cleanup() {
  [ -n "$pg_dir" ] && scripts/start-postgres --stop "$pg_dir" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- SQLite"
"$BIN" bench-series --series "$SERIES" --data-dir "$work/sqlite" --log-level warn ||
  echo "(the SQLite run did not finish)"

if pg_url=$(scripts/start-postgres 2>"$work/pg.err"); then
  pg_dir=$(sed -n 's/.*--stop \([^ ]*\).*/\1/p' "$work/pg.err" | head -1)
  echo "-- PostgreSQL"
  "$BIN" bench-series --series "$SERIES" --data-dir "$work/pg" --database "$pg_url" --log-level warn ||
    echo "(the PostgreSQL run did not finish)"
else
  echo "-- PostgreSQL: skipped (scripts/start-postgres could not start one)"
fi
