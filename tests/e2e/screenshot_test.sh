#!/usr/bin/env bash
# Starts Tessalo.exe under Wine, finds its window on the display and takes a
# screenshot of every tab: the first in the picture, the others beside it
# (picture-tab2.png ... -tab5.png), then one of a message dialog of the program
# (picture-message.png).
# The skin's transparent colour (pure magenta) must show in none of them.
# Arguments: the wine-exec wrapper, the exe, the picture to write, the program that
# opens a message dialog from outside.
set -u
wine_exec="$1" exe="$2" picture="$3" open_dialog="$4"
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

no_magenta() {
  if convert "$1" txt:- | grep -q '#FF00FF'; then
    echo "FAIL: the skin's transparent colour shows in $1"
    exit 1
  fi
}
no_magenta "$picture"

# The tabs sit in a row under the caption; their centres, from the window's left edge.
tab=1
for x in 33 95 160 222 281; do
  xdotool mousemove $((X + x)) $((Y + 42)) click 1
  sleep 0.7
  shot="${picture%.png}-tab$tab.png"
  [ "$tab" -eq 1 ] && shot="$picture"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shot"
  no_magenta "$shot"
  echo "tab $tab: $shot"
  tab=$((tab + 1))
done

# Back on the first tab: an empty fill text makes "Create" answer with a message dialog.
xdotool mousemove $((X + 33)) $((Y + 42)) click 1
sleep 0.5
opened=$("$wine_exec" "$open_dialog")
status=$?
echo "$opened"
if [ $status -ne 0 ]; then
  echo "FAIL: no skinned message dialog"
  exit 1
fi
sleep 0.7
WIDTH=0 HEIGHT=0
read -r _ X Y WIDTH HEIGHT < <(echo "$opened" | tr -d '\r' | grep '^geometry ' | tail -n 1)
shot="${picture%.png}-message.png"
if [ "$WIDTH" -lt 100 ] || [ "$HEIGHT" -lt 60 ]; then
  echo "FAIL: the message dialog is ${WIDTH}x${HEIGHT}"
  exit 1
fi
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$shot"
no_magenta "$shot"
echo "message dialog ${WIDTH}x${HEIGHT}: $shot"
xdotool key Return
