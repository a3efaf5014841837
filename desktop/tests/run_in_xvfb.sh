#!/usr/bin/env bash
# Runs a command in its own X server and session bus, as the GUI tests need:
#   run_in_xvfb.sh <command> [args...]
# Xvfb gets a free display number (xvfb-run -a) and a 1920x1080 screen, so a
# 1280x800 window fits; the bus gives WebKit and notifications a session.
set -euo pipefail
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
# WebKit's GPU compositing is of no use on a virtual frame buffer.
export WEBKIT_DISABLE_DMABUF_RENDERER=1
export LIBGL_ALWAYS_SOFTWARE=1
# xvfb-run starts the command once Xvfb says it is ready, but on a loaded
# machine the first connection has still been refused now and then; wait until
# a client can really open the display (up to 20 s) before starting the test.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" dbus-run-session -- bash -c '
  for _ in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && exec "$@"
    sleep 0.2
  done
  echo "the virtual display $DISPLAY never accepted a connection" >&2
  exit 1
' run_in_xvfb "$@"
