#!/usr/bin/env bash
# The Schedule page's week board with 40 and with 5,000 staff in headless
# Chromium; see schedule_board.mjs. Seeding both demo organisations takes a few
# seconds; the whole run takes a few minutes, most of it scrolling the large
# board from top to bottom. Runs from ui/ so that playwright-core resolves from
# ui/node_modules. TANDOR_SERVER_BIN, BENCH_RUNS and BENCH_SCALES are passed
# through.
set -euo pipefail
cd "$(dirname "$0")/../ui"
exec node ../bench/schedule_board.mjs "$@"
