#!/usr/bin/env bash
# Request parser speed: the rules engine over its whole corpus against
# chrono-node on the same sentences (dates and times only). Prints both
# figures and the ratio; never fails on a slow machine.
# Goals: rules >= 10x chrono-node's requests per second; rules p99 <= 200 µs.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
corpus=ai_shift_parser/corpus

cmake --build "$BUILD_DIR" --target parser_bench >/dev/null || { echo "parser_bench: build failed"; exit 0; }
rules_out=$("$BUILD_DIR/ai_shift_parser/parser_bench" --benchmark_min_time=0.5 2>&1)
echo "$rules_out"

chrono_out=""
if [ -d bench/parser_chrono/node_modules/chrono-node ] && command -v node >/dev/null; then
  chrono_out=$(node bench/parser_chrono/chrono_bench.mjs "$corpus" 2>&1)
  echo "$chrono_out"
else
  echo "chrono-node is not installed (run scripts/setup); no comparison"
fi

value() { printf '%s\n' "$1" | sed -n "s/^$2=//p"; }
rules_rps=$(value "$rules_out" rules_requests_per_second)
rules_p99=$(value "$rules_out" rules_p99_us)
chrono_rps=$(value "$chrono_out" chrono_requests_per_second)
chrono_p99=$(value "$chrono_out" chrono_p99_us)

echo "== parser summary"
printf 'rules engine (whole draft):   %10s req/s   p99 %8s µs   (goal p99 <= 200 µs)\n' "${rules_rps:-?}" "${rules_p99:-?}"
if [ -n "$chrono_rps" ] && [ -n "$rules_rps" ]; then
  printf 'chrono-node (dates, times):   %10s req/s   p99 %8s µs\n' "$chrono_rps" "$chrono_p99"
  awk -v r="$rules_rps" -v c="$chrono_rps" \
    'BEGIN { printf "speed ratio rules/chrono: %.1fx   (goal >= 10x)\n", r / c }'
fi
exit 0
