#!/usr/bin/env bash
# The schedule page's load set — GET /api/shifts, /api/shifts/assignments and
# /api/shifts/segments for one nine-day window, as the page asks every minute —
# in an organisation of 300 staff and 50,000 shifts (seed-demo, then grown in
# SQL by week_load_seed.py), under 32 concurrent connections, beside nginx
# serving the same reply bytes as static files on loopback in the same run.
# Prints p50, p99 and throughput for both and the ratio (goal: >= 40 % of
# nginx), then each read alone. Prints figures only; never fails because the
# machine is slow.
#
# SQLite by default; BENCH_DATABASE=postgresql://… (an empty database) runs it
# on PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
DURATION=${BENCH_DURATION:-5s}
CONNECTIONS=32
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3

source bench/lib/http_bench.sh

db_args=(--data-dir "$work/data")
engine=SQLite
if [ -n "${BENCH_DATABASE:-}" ]; then
  db_args+=(--database "$BENCH_DATABASE")
  engine=PostgreSQL
fi
query() {  # sql -> rows, one a line
  if [ "$engine" = SQLite ]; then sqlite3 -batch "$work/data/tandor.db" "$1"; else psql "$BENCH_DATABASE" -At -q -c "$1"; fi
}
run_sql() {  # file
  if [ "$engine" = SQLite ]; then sqlite3 -batch "$work/data/tandor.db" <"$1"; else psql "$BENCH_DATABASE" -q -v ON_ERROR_STOP=1 -f "$1" >/dev/null; fi
}

seed_started=$(date +%s.%N)
"$BIN" seed-demo --scale 1 "${db_args[@]}" --log-level warn >"$work/seed.txt"
org=$(sed -n 's/^Demo organisation \(.*\) is ready\.$/\1/p' "$work/seed.txt")
email=$(sed -n 's/^Sign in as \(.*\) with the password .*/\1/p' "$work/seed.txt")
password=$(sed -n 's/^Sign in as .* with the password \(.*\)$/\1/p' "$work/seed.txt")
mkdir -p "$work/ids"
query "SELECT id FROM staff WHERE org_id = '$org' AND active = 1" >"$work/ids/staff.txt"
query "SELECT id FROM locations WHERE org_id = '$org'" >"$work/ids/locations.txt"
query "SELECT id FROM clients WHERE org_id = '$org' AND active = 1" >"$work/ids/clients.txt"
query "SELECT id FROM service_types WHERE org_id = '$org'" >"$work/ids/types.txt"
existing_staff=$(query "SELECT COUNT(*) FROM staff WHERE org_id = '$org'")
existing=$(query "SELECT COUNT(*) FROM shifts WHERE org_id = '$org'")
now_ms=$(date +%s%3N)
$PY bench/week_load_seed.py "$org" "$now_ms" "$existing_staff" "$existing" "$work/ids" >"$work/grow.sql" 2>"$work/grow.txt"
run_sql "$work/grow.sql"
# A settled database: PostgreSQL's visibility map and statistics as autovacuum
# leaves them (SQLite's planner keeps none).
if [ "$engine" = PostgreSQL ]; then query "VACUUM ANALYZE" >/dev/null; fi
seed_seconds=$($PY -c "import time;print(f'{time.time()-$seed_started:.1f}')")
staff_count=$(query "SELECT COUNT(*) FROM staff WHERE org_id = '$org'")
shift_count=$(query "SELECT COUNT(*) FROM shifts WHERE org_id = '$org'")

start_server "$BIN" "${db_args[@]}"

token=$(sign_in "$email" "$password")
export BENCH_TOKEN=$token

# Yesterday's midnight (UTC) to nine days later, as the page asks around today.
read -r from to from_day < <($PY -c "
import datetime as d
f = d.datetime.now(d.timezone.utc).replace(hour=0, minute=0, second=0, microsecond=0) - d.timedelta(days=1)
t = f + d.timedelta(days=9)
iso = lambda x: x.strftime('%Y-%m-%dT%H:%M:%S.000Z')
print(iso(f).replace(':', '%3A'), iso(t).replace(':', '%3A'), f.strftime('%Y-%m-%d'))")
range="?from=$from&to=$to"

reads=(shifts assignments segments)
api_path() { [ "$1" = shifts ] && echo "/api/shifts$range" || echo "/api/shifts/$1$range"; }
mkdir -p "$work/static/week"
content_type=
ours_paths=
static_paths=
for r in "${reads[@]}"; do
  curl -sf -D "$work/$r.headers" -H "Authorization: Bearer $token" "$base$(api_path "$r")" >"$work/static/week/$r"
  content_type=$(sed -n 's/^[Cc]ontent-[Tt]ype: *\([^\r]*\).*/\1/p' "$work/$r.headers")
  ours_paths+="${ours_paths:+|}$(api_path "$r")"
  static_paths+="${static_paths:+|}/week/$r"
done

start_static_nginx /week/ "$content_type"

run_wrk() {  # base-url paths duration output-file
  BENCH_PATHS=$2 wrk -t2 -c$CONNECTIONS -d"$3" --latency -s bench/week_load.lua "$1" >"$4"
}
non2xx() { grep -q 'Non-2xx' "$1" && echo '  (some non-2xx replies!)' || true; }

printf 'week load set: %s staff, %s shifts (%s), seeded in %s s; nine days from %s\n' \
  "$staff_count" "$shift_count" "$engine" "$seed_seconds" "$from_day"
for r in "${reads[@]}"; do
  rows=$($PY -c "import json;print(len(json.load(open('$work/static/week/$r'))))")
  printf '  GET %-24s %6s rows %9s bytes\n' "$(api_path "$r" | cut -d'?' -f1)" "$rows" "$(wc -c <"$work/static/week/$r")"
done

run_wrk "$base" "$ours_paths" 2s /dev/null  # warm-up
run_wrk "$base" "$ours_paths" "$DURATION" "$work/ours.txt"
run_wrk "http://127.0.0.1:$nginx_port" "$static_paths" "$DURATION" "$work/nginx.txt"
ours=$(rps "$work/ours.txt")
theirs=$(rps "$work/nginx.txt")
printf '\nthe three reads in turn, %d connections, %s:\n' "$CONNECTIONS" "$DURATION"
printf '  tandor-server: %8.0f req/s (%6.0f week loads/s)   p50 %8s   p99 %8s%s\n' "$ours" \
  "$($PY -c "print($ours/3)")" "$(pct "$work/ours.txt" 50)" "$(pct "$work/ours.txt" 99)" "$(non2xx "$work/ours.txt")"
printf '  nginx static:  %8.0f req/s (%6.0f week loads/s)   p50 %8s   p99 %8s\n' "$theirs" \
  "$($PY -c "print($theirs/3)")" "$(pct "$work/nginx.txt" 50)" "$(pct "$work/nginx.txt" 99)"
$PY -c "r=$ours/$theirs; print(f'  ratio: {r*100:.1f} % of nginx; goal: ≥ 40 % of nginx ({\"met\" if r >= 0.4 else \"not met\"})')"

printf '\neach read alone (tandor-server), %d connections, 2s:\n' "$CONNECTIONS"
for r in "${reads[@]}"; do
  run_wrk "$base" "$(api_path "$r")" 2s "$work/alone-$r.txt"
  printf '  GET %-24s %8.0f req/s   p50 %8s   p99 %8s%s\n' "$(api_path "$r" | cut -d'?' -f1)" \
    "$(rps "$work/alone-$r.txt")" "$(pct "$work/alone-$r.txt" 50)" "$(pct "$work/alone-$r.txt" 99)" \
    "$(non2xx "$work/alone-$r.txt")"
done
