#!/usr/bin/env bash
# The money figures over a year of a large organisation: seed-demo --scale 50
# (2,000 staff, 500 clients, pay and billing rates changing on 1 January) and
# about 330,000 shifts over the 52 weeks before the demo's own schedule
# (reporting_seed.py: services, clients, two zones, split shifts, overtime),
# then GET /api/financial/summary over the last 365 days, GET
# /api/financial/timeseries?bucket=week over the same year and GET
# /api/reports/staff-hours over last month, one request after another
# (reporting.mjs). Prints p50 and p99 of each against the goal p50 <= 100 ms,
# on SQLite and then on PostgreSQL. Prints figures only; never fails because
# the machine is slow.
#
# PostgreSQL: BENCH_PG_URL (an admin URL), else the server in
# /tmp/tandor-pg-url when it answers, else one from scripts/start-postgres;
# the bench makes a database of its own there and drops it at the end.
# BENCH_ENGINES=sqlite or postgres runs one engine; BENCH_RUNS (100) and
# BENCH_SECONDS (60) bound each read's requests.
#
# Figures of 17 December 2026 on the shared 2-core machine, load average 4 to
# 7 from other work, so wall-clock times are loose; the server's CPU time per
# request is the steadier figure. 340,134 shifts in the organisation, 316,411
# in the year. p50 / p99 wall-clock ms (server CPU ms per request):
#                              SQLite                 PostgreSQL
#   before:
#     summary, a year          no reply in 300 s      3468 / 3826  (1104)
#     weekly series, a year    no reply in 300 s      2633 / 5122  (1092)
#     staff hours, a month      113 /  117             193 /  295  (7)
#   after (segments read by their own index; batched row fetch; no full sort):
#     summary, a year          2569 / 3079  (2381)    3154 / 3699  (823)
#     weekly series, a year    2649 / 3333  (2583)    3560 / 4042  (834)
#     staff hours, a month       97 /  141  (94)       332 /  384  (6)
# The goal (p50 <= 100 ms) is not met for the year's money figures: each
# request reads every shift-person row of the year (about 330,000), which
# costs SQLite about 1.1 s of CPU for the join alone (sqlite3 shell, same
# database). Getting under it needs the priced rows cached per organisation
# behind a money version that every write changing money bumps, or a rollup.
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
ENGINES=${BENCH_ENGINES:-sqlite postgres}
WEEKS=52
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3

source bench/lib/http_bench.sh

pg_admin=
pg_dir=
pg_db=
cleanup() {
  bench_cleanup
  if [ -n "$pg_db" ]; then psql "$pg_admin" -q -c "DROP DATABASE IF EXISTS $pg_db WITH (FORCE)" >/dev/null 2>&1; fi
  if [ -n "$pg_dir" ]; then scripts/start-postgres --stop "$pg_dir" >/dev/null 2>&1; fi
}
trap cleanup EXIT

# run_engine NAME DB_ARGS… — seeds a fresh organisation, starts a server over
# it and measures.
run_engine() {
  local engine=$1 data=$work/$1
  shift
  local db_args=(--data-dir "$data" "$@")
  query() {
    if [ "$engine" = SQLite ]; then sqlite3 -batch "$data/tandor.db" "$1"; else psql "$pg_url" -At -q -c "$1"; fi
  }
  run_sql() {
    if [ "$engine" = SQLite ]; then sqlite3 -batch "$data/tandor.db" <"$1"; else psql "$pg_url" -q -v ON_ERROR_STOP=1 -f "$1" >/dev/null; fi
  }

  local started seed org email password
  started=$(date +%s.%N)
  "$BIN" seed-demo --scale 50 "${db_args[@]}" --log-level warn >"$work/seed.txt" || {
    echo "$engine: seed-demo failed"
    return
  }
  org=$(sed -n 's/^Demo organisation \(.*\) is ready\.$/\1/p' "$work/seed.txt")
  email=$(sed -n 's/^Sign in as \(.*\) with the password .*/\1/p' "$work/seed.txt")
  password=$(sed -n 's/^Sign in as .* with the password \(.*\)$/\1/p' "$work/seed.txt")
  mkdir -p "$work/ids"
  query "SELECT id FROM staff WHERE org_id = '$org' AND active = 1" >"$work/ids/staff.txt"
  query "SELECT id FROM locations WHERE org_id = '$org'" >"$work/ids/locations.txt"
  query "SELECT id FROM clients WHERE org_id = '$org' AND active = 1" >"$work/ids/clients.txt"
  query "SELECT id FROM service_types WHERE org_id = '$org'" >"$work/ids/types.txt"
  local first_demo
  first_demo=$(query "SELECT MIN(start_at) FROM shifts WHERE org_id = '$org'")
  $PY bench/reporting_seed.py "$org" "$(date +%s%3N)" "$first_demo" "$WEEKS" "$work/ids" \
    >"$work/grow.sql" 2>"$work/grow.txt"
  run_sql "$work/grow.sql" || {
    echo "$engine: the history did not load"
    return
  }
  rm -f "$work/grow.sql"
  # A settled database: PostgreSQL's visibility map and statistics as
  # autovacuum leaves them (SQLite's planner keeps none).
  if [ "$engine" = PostgreSQL ]; then query "VACUUM ANALYZE" >/dev/null; fi
  seed=$($PY -c "import time;print(f'{time.time()-$started:.0f}')")
  printf '%s: %s staff, %s shifts (%s added), seeded in %s s\n' "$engine" \
    "$(query "SELECT COUNT(*) FROM staff WHERE org_id = '$org'")" \
    "$(query "SELECT COUNT(*) FROM shifts WHERE org_id = '$org'")" "$(cat "$work/grow.txt")" "$seed"

  start_server "$BIN" "${db_args[@]}"
  BENCH_BASE="$base" BENCH_EMAIL="$email" BENCH_PASSWORD="$password" BENCH_ENGINE="$engine" \
    BENCH_SERVER_PID="$server_pid" node bench/reporting.mjs || echo "$engine: the measurements did not finish"
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
}

for e in $ENGINES; do
  case $e in
    sqlite)
      run_engine SQLite
      ;;
    postgres)
      pg_admin=${BENCH_PG_URL:-$(cat /tmp/tandor-pg-url 2>/dev/null)}
      if [ -z "$pg_admin" ] || ! psql "$pg_admin" -At -q -c 'SELECT 1' >/dev/null 2>&1; then
        if pg_admin=$(scripts/start-postgres 2>"$work/pg.err"); then
          pg_dir=$(sed -n 's/.*--stop \([^ ]*\).*/\1/p' "$work/pg.err" | head -1)
        else
          echo "PostgreSQL: skipped (scripts/start-postgres could not start one)"
          continue
        fi
      fi
      pg_db=bench_reporting_$$
      psql "$pg_admin" -q -c "CREATE DATABASE $pg_db" >/dev/null
      pg_url=$($PY -c "import sys,urllib.parse as u;p=u.urlsplit(sys.argv[1]);print(u.urlunsplit(p._replace(path='/'+sys.argv[2])))" "$pg_admin" "$pg_db")
      run_engine PostgreSQL --database "$pg_url"
      ;;
  esac
done
exit 0
