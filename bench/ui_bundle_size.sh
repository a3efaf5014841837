#!/usr/bin/env bash
# Prints the size of the UI's initial download: the script and style sheet that
# ui/dist/index.html loads, raw and Brotli-compressed at quality 11 (as the file
# table embeds them), against the goal of 150 KB Brotli for both together.
# Builds the UI only when ui/dist is missing. Being over the goal is reported,
# never an error: benchmarks inform, they do not gate.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly GOAL_BYTES=150000  # 150 KB, 1 KB = 1000 bytes
readonly DIST=ui/dist

if [ ! -f "$DIST/index.html" ]; then
  echo "ui_bundle_size: $DIST missing, building the UI" >&2
  npm --prefix ui run build >&2
fi
command -v brotli >/dev/null || { echo "ui_bundle_size: the brotli tool is missing (scripts/setup installs it)" >&2; exit 1; }

# The /assets/ files index.html refers to, in the order it names them.
mapfile -t initial < <(grep -oE '(src|href)="/assets/[^"]+\.(js|css)"' "$DIST/index.html" |
  sed -E 's/^(src|href)="//; s/"$//')
if ((${#initial[@]} == 0)); then
  echo "ui_bundle_size: $DIST/index.html names no script or style sheet under /assets/" >&2
  exit 1
fi

kb() { awk -v b="$1" 'BEGIN { printf "%.1f KB", b / 1000 }'; }
size() { printf '%s bytes (%s)' "$1" "$(kb "$1")"; }

total=0
printf '%-36s %24s %24s\n' "initial file" "raw" "brotli q11"
for path in "${initial[@]}"; do
  file="$DIST$path"
  raw=$(wc -c < "$file")
  br=$(brotli -q 11 -c "$file" | wc -c)
  total=$((total + br))
  printf '%-36s %24s %24s\n' "$path" "$(size "$raw")" "$(size "$br")"
done
verdict=OK
((total <= GOAL_BYTES)) || verdict=OVER
echo "JS+CSS brotli total: $(size "$total"); goal ≤ 150 KB: $verdict"
