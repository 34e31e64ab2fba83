#!/usr/bin/env bash
# Runs a Windows test program under Wine on an 8-bit X screen, where Wine is a palette
# display, in a Wine prefix of its own: the suite's Wine server keeps its 24-bit screen.
#   on_palette_display.sh PREFIX PROGRAM [ARGUMENTS...]
set -u
source "$(dirname "$0")/../../../../scripts/lib/wine-env.sh"
prefix="$1"
shift
n=120
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 800x600x8 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.05
done
export DISPLAY=":$n" WINEPREFIX="$prefix" EXPECT_PALETTE_DISPLAY=1
make_wine_prefix "$WINEPREFIX"
# Through a file: Wine's background processes would keep CTest's pipe open.
output=$(mktemp)
wine "$@" >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
wineserver -k 2>/dev/null
kill "$xvfb" 2>/dev/null
exit $status
