#!/usr/bin/env bash
# Request parser speed over its whole corpus (every ai_shift_parser/corpus/*.jsonl
# file, in name order, so new tune and held-out files count without editing the
# bench): the rules engine's requests per second and p99, chrono-node on the
# same sentences in the same run, and the rules engine's instructions per
# request under callgrind, which stays the same on a noisy machine. chrono-node only parses
# the dates and times of those sentences; the rules engine extracts the whole
# draft (names, places, services, dates, times, series, notes).
# Goals: rules >= 10x chrono-node's requests per second; rules p99 <= 200 µs.
# Prints figures only and exits 0 however slow. BUILD_DIR (default build) and
# CALLGRIND_ROUNDS (default 3) may be set.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
CALLGRIND_ROUNDS=${CALLGRIND_ROUNDS:-3}
corpus=ai_shift_parser/corpus
bench_bin="$BUILD_DIR/ai_shift_parser/parser_bench"
# Numeric dates follow the locale; one fixed locale keeps runs comparable.
export LC_ALL=C

# Builds share one tree; the lock keeps a concurrent build from colliding.
lock=()
command -v flock >/dev/null && lock=(flock "${TANDOR_BUILD_LOCK:-/tmp/tandor-build.lock}")
"${lock[@]}" cmake --build "$BUILD_DIR" --target parser_bench >/dev/null ||
  { echo "parser_bench: build failed"; exit 0; }
rules_out=$("$bench_bin" --benchmark_min_time=0.5 2>&1)
echo "$rules_out"

chrono_out=""
if [ -d bench/parser_chrono/node_modules/chrono-node ] && command -v node >/dev/null; then
  chrono_out=$(node bench/parser_chrono/chrono_bench.mjs "$corpus" 2>&1)
  echo "$chrono_out"
else
  echo "chrono-node is not installed (run scripts/setup); no comparison"
fi

# Instructions per request: only callgrind_measured_rounds() is collected, so
# loading the corpus and the warm-up round are left out.
instructions_per_request=""
callgrind_note=""
if command -v valgrind >/dev/null; then
  callgrind_file=$(mktemp)
  callgrind_log=$(valgrind --tool=callgrind --callgrind-out-file="$callgrind_file" \
    --collect-atstart=no --toggle-collect='*callgrind_measured_rounds*' \
    "$bench_bin" --callgrind-rounds "$CALLGRIND_ROUNDS" 2>&1)
  measured=$(printf '%s\n' "$callgrind_log" | sed -n 's/^callgrind_requests=//p')
  collected=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$callgrind_file" | head -1)
  rm -f "$callgrind_file"
  if [ -n "$measured" ] && [ -n "$collected" ] && [ "$measured" -gt 0 ] && [ "$collected" -gt 0 ]; then
    instructions_per_request=$(awk -v i="$collected" -v n="$measured" 'BEGIN { printf "%.0f", i / n }')
    echo "callgrind: $collected instructions over $measured requests ($CALLGRIND_ROUNDS rounds)"
  else
    callgrind_note="callgrind run failed"
    printf '%s\n' "$callgrind_log" | tail -5
  fi
else
  callgrind_note="valgrind is not installed; run scripts/setup"
fi

value() { printf '%s\n' "$1" | sed -n "s/^$2=//p"; }
rules_requests=$(value "$rules_out" rules_requests)
rules_drafts=$(value "$rules_out" rules_drafts)
rules_rps=$(value "$rules_out" rules_requests_per_second)
rules_p99=$(value "$rules_out" rules_p99_us)
chrono_rps=$(value "$chrono_out" chrono_requests_per_second)
chrono_p99=$(value "$chrono_out" chrono_p99_us)

echo "== parser summary (${rules_requests:-?} corpus requests, ${rules_drafts:-?} drafts extracted)"
printf 'rules engine (whole draft):     %10s req/s   p99 %8s µs   (goal: p99 <= 200 µs)\n' \
  "${rules_rps:-?}" "${rules_p99:-?}"
if [ -n "$chrono_rps" ]; then
  printf 'chrono-node (dates/times only): %10s req/s   p99 %8s µs\n' "$chrono_rps" "${chrono_p99:-?}"
  echo "  chrono-node only parses the dates and times of the same sentences: no names,"
  echo "  places, services, series or notes, so it does less work per request."
fi
if [ -n "$chrono_rps" ] && [ -n "$rules_rps" ]; then
  awk -v r="$rules_rps" -v c="$chrono_rps" \
    'BEGIN { printf "speed ratio rules/chrono:       %9.1fx         (goal: >= 10x)\n", r / c }'
fi
if [ -n "$instructions_per_request" ]; then
  printf 'instructions per request:       %10s         (callgrind; the stable figure on a noisy machine)\n' \
    "$instructions_per_request"
else
  echo "instructions per request: skipped ($callgrind_note)"
fi
exit 0
