#!/usr/bin/env bash
# Throughput of GET /api/permissions/me with a valid token under 64 concurrent
# connections, beside nginx serving a static file of the same reply bytes on
# loopback in the same run. Prints both figures and the ratio (goal: >= 50%).
# Prints figures only; never fails because the machine is slow.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${TANDOR_SERVER_BIN:-build/server/tandor-server}
DURATION=${BENCH_DURATION:-10s}
CONNECTIONS=64

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }

# Every load connection comes from one address: lift the per-client cap so it
# measures throughput, not the cap.
"$BIN" --data-dir "$work/data" --listen 127.0.0.1:0 --log-level info --max-connections-per-client 1024 \
  ${BENCH_SERVER_ARGS:-} >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
base="http://127.0.0.1:$port"

email="bench@example.com"
curl -sf -X POST "$base/api/auth/register-org" -H 'Content-Type: application/json' \
  -d "{\"org_name\":\"Bench Org\",\"full_name\":\"Bench Owner\",\"email\":\"$email\",\"password\":\"bench-password\"}" >/dev/null
code=$(grep -ohE '\b[0-9]{6}\b' "$work"/data/mail/*.eml | head -1)
token=$(curl -sf -X POST "$base/api/auth/verify-email" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$email\",\"code\":\"$code\"}" | python3 -c 'import json,sys;print(json.load(sys.stdin)["token"])')
curl -sf "$base/api/permissions/me" -H "Authorization: Bearer $token" >"$work/me.json"

nginx_port=$(free_port)
mkdir -p "$work/nginx"
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /api/permissions/me {
      default_type application/json;
      alias $work/me.json;
    }
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx.conf"
sleep 0.3

rps() { sed -n 's/^Requests\/sec:[[:space:]]*\([0-9.]*\).*/\1/p'; }
echo "warming up"
wrk -t2 -c$CONNECTIONS -d2s -H "Authorization: Bearer $token" "$base/api/permissions/me" >/dev/null
ours=$(wrk -t2 -c$CONNECTIONS -d"$DURATION" -H "Authorization: Bearer $token" "$base/api/permissions/me" | tee "$work/ours.txt" | rps)
theirs=$(wrk -t2 -c$CONNECTIONS -d"$DURATION" -H "Authorization: Bearer $token" "http://127.0.0.1:$nginx_port/api/permissions/me" | tee "$work/nginx.txt" | rps)
non2xx=$(grep -c 'Non-2xx' "$work/ours.txt" || true)

printf 'GET /api/permissions/me, %d connections, %s, SQLite\n' "$CONNECTIONS" "$DURATION"
printf '  tandor-server: %10.0f req/s%s\n' "$ours" "$([ "$non2xx" != 0 ] && echo ' (some non-2xx replies!)')"
printf '  nginx static:  %10.0f req/s\n' "$theirs"
python3 -c "r=$ours/$theirs; print(f'  ratio: {r*100:.1f}% of nginx (goal >= 50%: {\"OK\" if r >= 0.5 else \"BELOW\"})')"
