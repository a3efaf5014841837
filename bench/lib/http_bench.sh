# Shared pieces of the HTTP benchmarks: a throwaway work directory cleaned up
# on exit, a tandor-server started on a free loopback port, nginx serving
# static reply bytes beside it, and reading wrk's report. Source it after
# `cd` to the repository root; it defines `work` and uses BENCH_SERVER_ARGS.

work=$(mktemp -d)
chmod 755 "$work"
bench_cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  sleep 0.2
  rm -rf "$work"
}
trap bench_cleanup EXIT

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }

# start_server BIN ARGS… — runs the server in the background on a free port;
# sets server_pid and base. Exits 0 with the log when it does not start, as a
# benchmark never fails.
start_server() {
  local bin=$1 port=
  shift
  # Every load connection comes from one address: lift the per-client cap so
  # it measures throughput, not the cap.
  "$bin" "$@" --listen 127.0.0.1:0 --log-level info --max-connections-per-client 1024 \
    ${BENCH_SERVER_ARGS:-} >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the server did not start:"; cat "$work/server.log"; exit 0; }
  base="http://127.0.0.1:$port"
}

# sign_in EMAIL PASSWORD — prints a desktop token from $base.
sign_in() {
  curl -sf -X POST "$base/api/auth/desktop-login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"$1\",\"password\":\"$2\"}" | python3 -c 'import json,sys;print(json.load(sys.stdin)["token"])'
}

# start_static_nginx PREFIX CONTENT_TYPE — nginx on a free port serving the
# files under $work/static, with CONTENT_TYPE for everything under PREFIX
# ("/api/"); sets nginx_port.
start_static_nginx() {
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
    root $work/static;
    location $1 {
      default_type "$2";
    }
  }
}
CONF
  nginx -p "$work/nginx" -c "$work/nginx.conf"
  sleep 0.3
}

# Figures of a wrk --latency report: requests per second, and a percentile.
rps() { sed -n 's/^Requests\/sec:[[:space:]]*\([0-9.]*\).*/\1/p' "$1"; }
pct() { sed -n "s/^[[:space:]]*$2%[[:space:]]*\([0-9.]*[a-z]*\).*/\1/p" "$1"; }
