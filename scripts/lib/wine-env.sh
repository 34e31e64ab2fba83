# Shared by scripts/run, scripts/test and the CTest emulator: Wine settings,
# the Wine prefix and the virtual display. Source it; it defines functions only.

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A finished prefix is copied instead of booted anew (about 14 s saved each time).
prefix_template="${XDG_CACHE_HOME:-$HOME/.cache}/tessalo/wineprefix-template"

# make_wine_prefix DIR: creates the prefix DIR when it does not exist yet.
make_wine_prefix() {
  local dir="$1"
  mkdir -p "$(dirname "$dir")" "$(dirname "$prefix_template")"
  (
    flock 9
    [ -f "$dir/system.reg" ] && exit 0
    if [ ! -f "$prefix_template/system.reg" ]; then
      rm -rf "$prefix_template.tmp"
      WINEPREFIX="$prefix_template.tmp" wineboot -u >/dev/null 2>&1
      WINEPREFIX="$prefix_template.tmp" wine regedit /S "$(winepath_of "$repo_root/scripts/wine/prefix.reg")" >/dev/null 2>&1
      WINEPREFIX="$prefix_template.tmp" wineserver -w
      rm -rf "$prefix_template" && mv "$prefix_template.tmp" "$prefix_template"
    fi
    rm -rf "$dir" && cp -a "$prefix_template" "$dir"
  ) 9>"$dir.lock"
  install_wine_fonts "$dir"
}

# Debian's Wine does not find the fonts of its own package (Tahoma, MS Sans
# Serif, Marlett for the caption buttons); fonts in the Windows folder it does.
install_wine_fonts() {
  local fonts="$1/drive_c/windows/Fonts"
  [ -d /usr/share/wine/fonts ] || return 0
  [ -f "$fonts/marlett.ttf" ] && return 0
  mkdir -p "$fonts"
  cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
}

# Wine sees the Linux root as drive Z:.
winepath_of() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }

# start_display: starts Xvfb on a free display number and exports DISPLAY.
start_display() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  export DISPLAY=":$n"
}

stop_display() { [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null; xvfb_pid=; }
