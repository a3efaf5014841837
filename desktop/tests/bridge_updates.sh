#!/usr/bin/env bash
# The updater commands through the bridge, with a key made by minisign -G and a
# loopback release server whose manifest offers 9.9.9 (archive missing):
#   bridge_updates.sh <tandor-scheduling-bridge-test>
set -euo pipefail
binary=$1
source "$(dirname "$0")/gui_helpers.sh"
work=$(mktemp -d)
server=""
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

minisign -G -W -f -p "$work/key.pub" -s "$work/key.sec" >/dev/null
key=$(sed -n 2p "$work/key.pub")
port=$(free_port)
mkdir "$work/site"
cat >"$work/site/latest.json" <<JSON
{
  "version": "9.9.9",
  "notes": "</script><script>window.__pwned = 1</script>",
  "pub_date": "2026-12-01T00:00:00Z",
  "platforms": {
    "linux-x86_64": {
      "url": "http://127.0.0.1:$port/missing.tar.gz",
      "signature": "bm90IGEgc2lnbmF0dXJl"
    }
  }
}
JSON
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
wait_http "http://127.0.0.1:$port/latest.json" 20

TANDOR_TEST_UPDATE_ENDPOINT="http://127.0.0.1:$port/latest.json" TANDOR_TEST_UPDATE_KEY="$key" "$binary"
