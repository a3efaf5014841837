#!/usr/bin/env bash
# Start time and memory of the desktop host next to Chromium's app mode, both
# showing the same UI served by one tandor-server, under Xvfb. Prints figures
# and ratios; never fails on them.
#
#   desktop/bench/desktop_vs_chromium.sh [build-dir] [runs]
#
# Start time: from launching the program to the first screenshot of its window
# that is not one flat colour (the same poll for both). Memory: resident (RSS)
# and proportional (PSS) memory of the whole process tree (host + WebKit's web
# and network processes; chromium and all its helpers), measured once the
# sign-in page is drawn and has settled for 3 s (no sign-in).
# Goals: start no slower than Chromium's; memory at most 60% of Chromium's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-3}

if [[ -z ${TANDOR_BENCH_IN_XVFB:-} ]]; then
  TANDOR_BENCH_IN_XVFB=1 exec "$here/../tests/run_in_xvfb.sh" "$0" "$build" "$runs"
fi
source "$here/../tests/gui_helpers.sh"

host=$build/desktop/tests/tandor-scheduling-test-host
server=$build/server/tandor-server
chromium=$(command -v chromium || command -v chromium-browser || true)
for f in "$host" "$server"; do [[ -x $f ]] || { echo "missing $f (build it first)"; exit 1; }; done
[[ -n $chromium ]] || { echo "chromium is not installed"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -- "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(free_port)
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --log-level warn >"$work/server.log" 2>&1 &
pids+=($!)
wait_http "http://127.0.0.1:$port/" 30 || { echo "tandor-server did not start"; exit 1; }

# Chromium gets the UI from tandor-server, or, when the server was built with
# only the placeholder page, the test host's own UI build through a small front
# server that proxies /api to the same tandor-server.
browser_port=$port
if ! curl -s "http://127.0.0.1:$port/" | grep -q '/assets/'; then
  ui_dir=$build/desktop/tests/ui-dist
  [[ -f $ui_dir/index.html ]] || { echo "no UI build for chromium (build tandor-scheduling-test-host)"; exit 1; }
  browser_port=$(free_port)
  python3 "$here/ui_front.py" "$browser_port" "$ui_dir" "http://127.0.0.1:$port" &
  pids+=($!)
  wait_http "http://127.0.0.1:$browser_port/" 30 || { echo "UI front did not start"; exit 1; }
  echo "chromium reads the UI from $ui_dir through a front on port $browser_port"
fi

now_ms() { date +%s%3N; }

# measure <name> <WM_CLASS> <command...>: prints "<ms> <rss KiB> <pss KiB>".
measure() {
  local name=$1 cls=$2
  shift 2
  local start pid elapsed mem
  start=$(now_ms)
  "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  if ! wait_drawn "$cls" "$work/$name.png" 60; then
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
    echo "- - -"
    return
  fi
  elapsed=$(($(now_ms) - start))
  sleep 3
  mem=$(tree_memory_kib "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 1
  echo "$elapsed $mem"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -a d_ms d_rss d_pss c_ms c_rss c_pss
for ((i = 1; i <= runs; i++)); do
  read -r ms rss pss < <(TANDOR_TEST_SERVICE_BASE_URL="http://127.0.0.1:$port" \
    HOME="$work/home-desktop-$i" measure desktop tandor-scheduling "$host")
  d_ms+=("$ms"); d_rss+=("$rss"); d_pss+=("$pss")
  read -r ms rss pss < <(measure chromium Chromium "$chromium" \
    --app="http://127.0.0.1:$browser_port/login" --no-sandbox --user-data-dir="$work/chromium-$i" \
    --disable-gpu --disable-background-networking --disable-component-update --disable-sync \
    --no-first-run --window-size=1280,800)
  c_ms+=("$ms"); c_rss+=("$rss"); c_pss+=("$pss")
  echo "run $i: desktop ${d_ms[-1]} ms, RSS ${d_rss[-1]} KiB, PSS ${d_pss[-1]} KiB;" \
       "chromium ${c_ms[-1]} ms, RSS ${c_rss[-1]} KiB, PSS ${c_pss[-1]} KiB"
done

dm=$(median "${d_ms[@]}"); cm=$(median "${c_ms[@]}")
dr=$(median "${d_rss[@]}"); cr=$(median "${c_rss[@]}")
dp=$(median "${d_pss[@]}"); cp=$(median "${c_pss[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo
echo "median of $runs runs (memory after the sign-in page is drawn, not signed in)"
printf '%-28s %12s %12s %8s %s\n' "" desktop chromium ratio goal
printf '%-28s %12s %12s %8s %s\n' "start to sign-in drawn (ms)" "$dm" "$cm" "$(ratio "$dm" "$cm")" "<= 1.00"
printf '%-28s %12s %12s %8s %s\n' "process tree RSS (KiB)" "$dr" "$cr" "$(ratio "$dr" "$cr")" "<= 0.60"
printf '%-28s %12s %12s %8s %s\n' "process tree PSS (KiB)" "$dp" "$cp" "$(ratio "$dp" "$cp")" "<= 0.60"
