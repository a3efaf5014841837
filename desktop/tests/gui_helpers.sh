# Shell helpers shared by the GUI test and the benchmark (source this file).
# They need an X display (run_in_xvfb.sh), xwininfo and ImageMagick.

# A TCP port on 127.0.0.1 that nothing listens on right now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# wait_http <url> <seconds>: succeeds once the URL answers at all.
wait_http() {
  local url=$1 deadline=$((SECONDS + $2))
  until curl -s -o /dev/null "$url"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# find_window <WM_CLASS instance>: the id of the largest mapped toplevel of
# that class, or nothing.
find_window() {
  xwininfo -root -tree 2>/dev/null |
    awk -v cls="\"$1\"" 'index($0, cls) && $0 ~ / [0-9]+x[0-9]+\+/ {
      for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); area = g[1] * g[2] }
      if (area > best) { best = area; id = $1 }
    } END { if (id != "") print id }'
}

# window_shot <id> <png>: the window's pixels as they are on screen.
window_shot() {
  import -silent -window "$1" "$2" 2>/dev/null
}

# image_stddev <png>: the standard deviation of its pixels, 0 (one colour) to ~0.5.
image_stddev() {
  convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info: 2>/dev/null
}

# wait_drawn <WM_CLASS> <png> <seconds>: polls until a window of that class
# shows more than one colour (stddev > 0.02), keeping the last shot in <png>.
wait_drawn() {
  local cls=$1 png=$2 deadline=$((SECONDS + $3)) id sd
  while ((SECONDS < deadline)); do
    id=$(find_window "$cls")
    if [[ -n $id ]] && window_shot "$id" "$png"; then
      sd=$(image_stddev "$png")
      if [[ -n $sd ]] && awk -v s="$sd" 'BEGIN { exit !(s > 0.02) }'; then return 0; fi
    fi
    sleep 0.05
  done
  return 1
}

# tree_memory_kib <pid>: resident (RSS) and proportional (PSS) memory of the
# process and all its descendants, in KiB, as "rss pss".
tree_memory_kib() {
  local pids=($1) frontier=($1) next child
  while ((${#frontier[@]})); do
    next=()
    for p in "${frontier[@]}"; do
      for child in $(cat /proc/"$p"/task/*/children 2>/dev/null); do next+=("$child"); done
    done
    pids+=("${next[@]}")
    frontier=("${next[@]}")
  done
  local rss=0 pss=0 r s
  for p in "${pids[@]}"; do
    r=$(awk '/^Rss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null || echo 0)
    s=$(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null || echo 0)
    rss=$((rss + ${r:-0})); pss=$((pss + ${s:-0}))
  done
  echo "$rss $pss"
}
