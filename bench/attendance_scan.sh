#!/usr/bin/env bash
# The attendance scan over a large organisation: 2,000 staff and 50,000
# published or completed shifts over ten weeks around now (a few past ones
# never clocked into), on SQLite. Times the first pass (which judges the last
# week's ended shifts), then passes one minute apart with nothing to do and
# passes as the clock walks through a busy hour. Prints figures only; speed
# never fails it. TANDOR_SERVER_BIN and BENCH_PASSES are passed through.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 bench/attendance_scan.py "$@"
