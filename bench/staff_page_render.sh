#!/usr/bin/env bash
# Staff page with 2,000 staff in headless Chromium; see staff_page_render.mjs.
# Runs from ui/ so that playwright-core resolves from ui/node_modules.
# TANDOR_SERVER_BIN, BENCH_RUNS and BENCH_SCALE are passed through.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec node ../bench/staff_page_render.mjs "$@"
