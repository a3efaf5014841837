#!/usr/bin/env bash
# Start time and memory of the desktop host next to Chromium's app mode, both
# showing the same UI served by one tandor-server, under Xvfb. Prints figures
# and ratios; never fails because of them.
#
#   bench/desktop_vs_chromium.sh [build-dir] [runs]     (defaults: build, 3)
#
# Each run launches the program once and takes three figures from it:
# - start time: from launching the program to the first screenshot of its
#   window that is not one flat colour (the same poll for both);
# - memory at the sign-in page: resident (RSS) and proportional (PSS) memory of
#   the whole process tree (host + WebKit's web and network processes;
#   chromium and all its helpers, with its crash handlers, which leave the
#   tree), 3 s after the page is drawn;
# - memory after signing in: a verified owner (made through the API) signs in
#   by typing into the page (xdotool); once tandor-server has answered
#   POST /api/auth/desktop-login with 200 and 3 s have passed, the same figures.
# Goals: start no slower than Chromium's; memory at most 60% of Chromium's.
# Exits non-zero only when nothing could be measured at all. BENCH_SHOTS=<dir>
# keeps the screenshots (drawn, signed in) of the last run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd) || { echo "no build directory ${1:-$root/build}"; exit 1; }
runs=${2:-3}
tests=$root/desktop/tests

if [[ -z ${TANDOR_BENCH_IN_XVFB:-} ]]; then
  for t in xvfb-run dbus-run-session xdotool xwininfo import convert; do
    command -v "$t" >/dev/null || { echo "$t is not installed"; exit 1; }
  done
  TANDOR_BENCH_IN_XVFB=1 exec "$tests/run_in_xvfb.sh" bash "$here/desktop_vs_chromium.sh" "$build" "$runs"
fi
source "$tests/gui_helpers.sh"

host=$build/desktop/tests/tandor-scheduling-test-host
server=$build/server/tandor-server
chromium=$(command -v chromium || command -v chromium-browser || true)
for f in "$host" "$server"; do [[ -x $f ]] || { echo "missing $f (build it first)"; exit 1; }; done
[[ -n $chromium ]] || { echo "chromium is not installed"; exit 1; }

work=$(mktemp -d)
pids=()
current=
cleanup() {
  [[ -n $current ]] && kill "$current" 2>/dev/null
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(free_port)
base="http://127.0.0.1:$port"
# Debug level so that every answered request is in the log (sign-in check).
"$server" --listen "127.0.0.1:$port" --data-dir "$work/data" --log-level debug >"$work/server.log" 2>&1 &
pids+=($!)
wait_http "$base/" 30 || { echo "tandor-server did not start"; cat "$work/server.log"; exit 1; }

# A verified owner to sign in with.
email="bench@desk.example.com"
password="bench-password-1"
curl -sf -X POST "$base/api/auth/register-org" -H 'Content-Type: application/json' \
  -d "{\"org_name\":\"Bench Org\",\"full_name\":\"Ben Bench\",\"email\":\"$email\",\"password\":\"$password\"}" \
  >/dev/null || echo "register-org failed; the sign-in figures will be missing"
code=$(grep -ohE 'code is [0-9]{6}' "$work"/data/mail/*.eml 2>/dev/null | head -n1 | grep -oE '[0-9]{6}')
curl -sf -X POST "$base/api/auth/verify-email" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$email\",\"code\":\"${code:-000000}\"}" >/dev/null ||
  echo "verify-email failed; the sign-in figures will be missing"

# Chromium gets the UI from tandor-server, or, when the server was built with
# only the placeholder page, the test host's own UI build through a small front
# server that proxies /api to the same tandor-server.
browser_port=$port
if ! curl -s "$base/" | grep -q '/assets/'; then
  ui_dir=$build/desktop/tests/ui-dist
  [[ -f $ui_dir/index.html ]] || { echo "no UI build for chromium (build tandor-scheduling-test-host)"; exit 1; }
  browser_port=$(free_port)
  python3 "$here/desktop_ui_front.py" "$browser_port" "$ui_dir" "$base" &
  pids+=($!)
  wait_http "http://127.0.0.1:$browser_port/" 30 || { echo "UI front did not start"; exit 1; }
  echo "chromium reads the UI from $ui_dir through a front on port $browser_port"
fi

now_ms() { date +%s%3N; }

# tree_names <pid>: the command names of the process and its descendants.
tree_names() {
  local frontier=($1) next all=() p child
  while ((${#frontier[@]})); do
    next=()
    for p in "${frontier[@]}"; do
      all+=("$(cat /proc/"$p"/comm 2>/dev/null)")
      for child in $(cat /proc/"$p"/task/*/children 2>/dev/null); do next+=("$child"); done
    done
    frontier=("${next[@]}")
  done
  printf '%s\n' "${all[@]}" | sort | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }'
}

# tagged_orphans <tag>: processes started from a measured program that left
# its tree (re-parented to init, as Chromium's crash handlers are), found by
# the TANDOR_BENCH_RUN value they inherited.
tagged_orphans() {
  local d
  for d in /proc/[0-9]*; do
    [[ $(awk '{ print $4 }' "$d/stat" 2>/dev/null) == 1 ]] || continue
    tr '\0' '\n' <"$d/environ" 2>/dev/null | grep -qx "TANDOR_BENCH_RUN=$1" && echo "${d#/proc/}"
  done
}

# all_memory_kib <pid> <tag>: "rss pss" of the tree plus its tagged orphans.
all_memory_kib() {
  local rss pss r s p
  read -r rss pss < <(tree_memory_kib "$1")
  for p in $(tagged_orphans "$2"); do
    r=$(awk '/^Rss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null)
    s=$(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null)
    rss=$((rss + ${r:-0})); pss=$((pss + ${s:-0}))
  done
  echo "$rss $pss"
}

# page_top <png>: the first row of the page inside a window shot, found as the
# first row whose pixel at x=30 is the sign-in page's blue brand panel (Chromium
# may put an info bar above the page).
page_top() {
  convert "$1" -crop "1x400+30+0" +repage -depth 8 txt:- 2>/dev/null |
    sed -nE 's/^0,([0-9]+): *\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \4/p' |
    awk '$3 > $2 + 60 { print $1; exit }'
}

# frame_shown <png> <page top>: the signed-in frame's sidebar is a light grey
# column on the left where the sign-in page has its blue panel; a strip left of
# the sidebar's icons is sampled.
frame_shown() {
  local mean
  mean=$(convert "$1" -crop "10x200+6+$(($2 + 150))" +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
  awk -v m="${mean:-0}" 'BEGIN { exit !(m > 0.8) }'
}

logins() { grep -c "POST /api/auth/desktop-login 200" "$work/server.log"; }

# sign_in <kind> <window>: clicks the Email and Password fields, types, and
# presses Return. The host window is 1280x800 plus a ~5 px border; Chromium's
# page may start below an info bar, so its fields are placed from the page's
# own top and height (the form is centred in the right half).
sign_in() {
  local kind=$1 win=$2 ex ey px py
  page_y=0
  if [[ $kind == desktop ]]; then
    ex=965 ey=386 px=940 py=455
  else
    local w h top
    window_shot "$win" "$work/before-signin.png"
    read -r w h < <(identify -format '%w %h' "$work/before-signin.png")
    top=$(page_top "$work/before-signin.png")
    top=${top:-0}
    page_y=$top
    ex=$((w * 3 / 4)) ey=$((top + (h - top) / 2 - 27))
    px=$((w * 3 / 4 - 25)) py=$((top + (h - top) / 2 + 42))
  fi
  xdotool mousemove --window "$win" "$ex" "$ey" click 1
  sleep 0.5
  xdotool type --delay 30 "$email"
  sleep 1.5
  xdotool mousemove --window "$win" "$px" "$py" click 1
  sleep 0.5
  xdotool type --delay 30 "$password"
  sleep 1.5
  xdotool key Return
}

# measure <name> <WM_CLASS> <command...>: sets m_ms, m_rss, m_pss (sign-in
# page) and s_rss, s_pss (signed in); "-" for what could not be measured.
measure() {
  local name=$1 cls=$2
  shift 2
  local start pid win before tag attempt drawn=
  m_ms=- m_rss=- m_pss=- s_rss=- s_pss=-
  # A program that quits before drawing anything (seen: the host's "cannot
  # open the display" on a busy machine) is launched once more.
  for attempt in 1 2; do
    tag=$name-$RANDOM$RANDOM
    start=$(now_ms)
    TANDOR_BENCH_RUN=$tag "$@" >"$work/$name.log" 2>&1 &
    pid=$! current=$!
    while :; do
      wait_drawn "$cls" "$work/$name.png" 2 && { drawn=1; break; }
      kill -0 "$pid" 2>/dev/null || break
      (($(now_ms) - start < 60000)) || break
    done
    [[ -n $drawn ]] && break
    echo "  $name: nothing drawn (attempt $attempt); the end of its output:"
    tail -n 5 "$work/$name.log" | sed 's/^/    /'
    stop "$pid" "$tag"
  done
  [[ -n $drawn ]] || return
  m_ms=$(($(now_ms) - start))
  sleep 3
  read -r m_rss m_pss < <(all_memory_kib "$pid" "$tag")
  [[ -n ${show_tree:-} ]] && echo "  $name at the sign-in page: $(tree_names "$pid");" \
    "outside the tree: $(orphan_names "$tag")"

  win=$(find_window "$cls")
  before=$(logins)
  if [[ -n $win ]]; then
    sign_in "$name" "$win"
    for _ in $(seq 60); do
      (($(logins) > before)) && break
      sleep 0.25
    done
  fi
  if (($(logins) > before)); then
    sleep 3
    read -r s_rss s_pss < <(all_memory_kib "$pid" "$tag")
    [[ -n ${show_tree:-} ]] && echo "  $name signed in: $(tree_names "$pid");" \
      "outside the tree: $(orphan_names "$tag")"
    window_shot "$win" "$work/$name-signed-in.png"
    frame_shown "$work/$name-signed-in.png" "${page_y:-0}" ||
      echo "  $name: signed in, but the frame's sidebar is not on screen yet"
  else
    echo "  $name: the page did not sign in (no POST /api/auth/desktop-login 200)"
    [[ -n $win ]] && window_shot "$win" "$work/$name-signed-in.png"
  fi
  if [[ -n ${BENCH_SHOTS:-} ]]; then
    mkdir -p "$BENCH_SHOTS"
    cp "$work/$name.png" "$BENCH_SHOTS/$name-drawn.png" 2>/dev/null
    cp "$work/$name-signed-in.png" "$BENCH_SHOTS/" 2>/dev/null
  fi
  stop "$pid" "$tag"
}

orphan_names() {
  local p names=()
  for p in $(tagged_orphans "$1"); do names+=("$(cat /proc/"$p"/comm 2>/dev/null)"); done
  ((${#names[@]})) && printf '%s\n' "${names[@]}" | sort | uniq -c |
    awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }' || echo none
}

# stop <pid> <tag>: ends the program, then any of its orphans still running.
stop() {
  local p
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  current=
  sleep 1
  for p in $(tagged_orphans "$2"); do kill "$p" 2>/dev/null; done
}

median() {
  printf '%s\n' "$@" | grep -E '^[0-9]+$' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'
}

echo "desktop host: $host"
echo "chromium:     $("$chromium" --version 2>/dev/null | head -n1)"
echo "machine:      $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
declare -a d_ms d_rss d_pss d_srss d_spss c_ms c_rss c_pss c_srss c_spss
for ((i = 1; i <= runs; i++)); do
  ((i == 1)) && show_tree=1 || show_tree=
  TANDOR_TEST_SERVICE_BASE_URL="$base" HOME="$work/home-desktop-$i" \
    measure desktop tandor-scheduling "$host"
  d_ms+=("$m_ms"); d_rss+=("$m_rss"); d_pss+=("$m_pss"); d_srss+=("$s_rss"); d_spss+=("$s_pss")
  measure chromium Chromium "$chromium" \
    --app="http://127.0.0.1:$browser_port/login" --no-sandbox --user-data-dir="$work/chromium-$i" \
    --disable-gpu --disable-background-networking --disable-component-update --disable-sync \
    --no-first-run --window-size=1280,800
  c_ms+=("$m_ms"); c_rss+=("$m_rss"); c_pss+=("$m_pss"); c_srss+=("$s_rss"); c_spss+=("$s_pss")
  echo "run $i: desktop start ${d_ms[-1]} ms, sign-in page RSS ${d_rss[-1]} PSS ${d_pss[-1]} KiB," \
       "signed in RSS ${d_srss[-1]} PSS ${d_spss[-1]} KiB"
  echo "       chromium start ${c_ms[-1]} ms, sign-in page RSS ${c_rss[-1]} PSS ${c_pss[-1]} KiB," \
       "signed in RSS ${c_srss[-1]} PSS ${c_spss[-1]} KiB"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9]+$/ && b ~ /^[0-9]+$/ && b > 0) printf "%.2f", a / b; else print "-" }'; }
met() { awk -v r="$1" -v g="$2" 'BEGIN { if (r == "-") print "-"; else if (r + 0 <= g + 0) print "met"; else print "not met" }'; }
row() {
  local label=$1 goal=$2 d c r
  d=$(median "${@:3:runs}")
  c=$(median "${@:3+runs:runs}")
  r=$(ratio "$d" "$c")
  printf '%-34s %10s %10s %6s  <= %.2f %s\n' "$label" "$d" "$c" "$r" "$goal" "$(met "$r" "$goal")"
}
echo
echo "median of $runs runs (KiB for memory; ratio = desktop / chromium)"
printf '%-34s %10s %10s %6s  %s\n' "" desktop chromium ratio goal
row "start to sign-in page drawn (ms)" 1.00 "${d_ms[@]}" "${c_ms[@]}"
row "signed in: tree RSS" 0.60 "${d_srss[@]}" "${c_srss[@]}"
row "signed in: tree PSS" 0.60 "${d_spss[@]}" "${c_spss[@]}"
row "at the sign-in page: tree RSS" 0.60 "${d_rss[@]}" "${c_rss[@]}"
row "at the sign-in page: tree PSS" 0.60 "${d_pss[@]}" "${c_pss[@]}"

# Nothing measured at all is the only failure.
all="${d_ms[*]} ${c_ms[*]}"
[[ $all =~ [0-9] ]] || { echo "nothing could be measured"; exit 1; }
exit 0
