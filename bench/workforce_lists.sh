#!/usr/bin/env bash
# GET /api/staff and GET /api/clients of a large organisation (seed-demo
# --scale 50: 2,000 staff, 500 clients) under 32 concurrent connections,
# beside nginx serving the same reply bytes with the same content type on
# loopback in the same run. Prints p50, p99 and requests/s for both and the
# ratio (goal: >= 40 % of nginx). Prints figures only; never fails because the
# machine is slow.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
DURATION=${BENCH_DURATION:-5s}
SCALE=${BENCH_SCALE:-50}
CONNECTIONS=32

source bench/lib/http_bench.sh

seed_started=$(date +%s.%N)
"$BIN" seed-demo --scale "$SCALE" --data-dir "$work/data" --log-level warn >"$work/seed.txt"
seed_seconds=$(python3 -c "import time;print(f'{time.time()-$seed_started:.1f}')")
email=$(sed -n 's/^Sign in as \(.*\) with the password .*/\1/p' "$work/seed.txt")
password=$(sed -n 's/^Sign in as .* with the password \(.*\)$/\1/p' "$work/seed.txt")

start_server "$BIN" --data-dir "$work/data"

token=$(sign_in "$email" "$password")
export BENCH_TOKEN=$token

mkdir -p "$work/static/api"
content_type=
for list in staff clients; do
  curl -sf -D "$work/$list.headers" -H "Authorization: Bearer $token" "$base/api/$list" >"$work/static/api/$list"
  content_type=$(sed -n 's/^[Cc]ontent-[Tt]ype: *\([^\r]*\).*/\1/p' "$work/$list.headers")
done

start_static_nginx /api/ "$content_type"

run_wrk() {  # url output-file
  wrk -t2 -c$CONNECTIONS -d"$DURATION" --latency -s bench/workforce_lists.lua "$1" >"$2"
}

printf 'seed-demo --scale %s took %s s (SQLite)\n' "$SCALE" "$seed_seconds"
for list in staff clients; do
  rows=$(python3 -c "import json;print(len(json.load(open('$work/static/api/$list'))))")
  bytes=$(wc -c <"$work/static/api/$list")
  wrk -t2 -c$CONNECTIONS -d2s -s bench/workforce_lists.lua "$base/api/$list" >/dev/null  # warm-up
  run_wrk "$base/api/$list" "$work/ours-$list.txt"
  run_wrk "http://127.0.0.1:$nginx_port/api/$list" "$work/nginx-$list.txt"
  ours=$(rps "$work/ours-$list.txt")
  theirs=$(rps "$work/nginx-$list.txt")
  non2xx=$(grep -c 'Non-2xx' "$work/ours-$list.txt" || true)
  printf '\nGET /api/%s: %s rows, %s bytes, %d connections, %s, SQLite\n' "$list" "$rows" "$bytes" "$CONNECTIONS" "$DURATION"
  printf '  tandor-server: %10.0f req/s   p50 %8s   p99 %8s%s\n' "$ours" "$(pct "$work/ours-$list.txt" 50)" \
    "$(pct "$work/ours-$list.txt" 99)" "$([ "$non2xx" != 0 ] && echo '  (some non-2xx replies!)')"
  printf '  nginx static:  %10.0f req/s   p50 %8s   p99 %8s\n' "$theirs" "$(pct "$work/nginx-$list.txt" 50)" \
    "$(pct "$work/nginx-$list.txt" 99)"
  python3 -c "r=$ours/$theirs; print(f'  ratio: {r*100:.1f} % of nginx; goal: ≥ 40 % of nginx ({\"met\" if r >= 0.4 else \"not met\"})')"
done
