#!/usr/bin/env bash
# Starts Tessalo.exe under Wine, finds its window on the display and takes a
# screenshot of it. Arguments: the wine-exec wrapper, the exe, the picture to write.
set -u
wine_exec="$1" exe="$2" picture="$3"
"$wine_exec" "$exe" &
runner=$!
trap 'kill $runner 2>/dev/null' EXIT
window=""
for _ in $(seq 150); do
  window=$(xdotool search --name "^Tessalo  -  " 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "FAIL: the main window did not appear"
  exit 1
fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$picture"
colours=$(convert "$picture" -format '%k' info:)
echo "window ${WIDTH}x${HEIGHT} at $X,$Y with $colours colours: $picture"
if [ "$WIDTH" -lt 434 ] || [ "$HEIGHT" -lt 651 ]; then
  echo "FAIL: window smaller than its client area"
  exit 1
fi
if [ "$colours" -lt 16 ]; then
  echo "FAIL: the screenshot looks empty"
  exit 1
fi
