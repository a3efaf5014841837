#!/usr/bin/env bash
# Sign-in form and signed-in frame timings in headless Chromium; see
# ui_timings.mjs. Runs from ui/ so that playwright-core resolves from
# ui/node_modules. TANDOR_SERVER_BIN and BENCH_RUNS are passed through.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec node ../bench/ui_timings.mjs "$@"
