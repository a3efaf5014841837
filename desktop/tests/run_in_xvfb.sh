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
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" dbus-run-session -- "$@"
