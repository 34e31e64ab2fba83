#!/usr/bin/env bash
# Runs drive_tools_bench under Wine on a drive of its own and prints its figures.
#   bench/run_drives.sh [SIZE | FOLDER] [buffer MB] [speed test MB]
# SIZE (default 1g) makes a fresh tmpfs (root needed). FOLDER uses the file
# system mounted there instead; the wipe fills it completely, so give it a
# file system of its own, never one that holds anything that matters.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine-env.sh
source scripts/lib/build.sh
target="${1:-1g}"
buffer_mb="${2:-64}"
speed_mb="${3:-256}"
# TESSALO_WIN_DIR: another Windows build than the usual one.
win_dir="${TESSALO_WIN_DIR:-$win_dir}"
bench="$win_dir/bench/drive_tools_bench.exe"
cmake --build "$win_dir" --target drive_tools_bench >/dev/null

work="$build_root/bench-drives"
export WINEPREFIX="$work/wineprefix"
mkdir -p "$work"
mounted=""
if [ -d "$target" ]; then
  folder="$(cd "$target" && pwd)"
else
  folder="$work/drive"
  mkdir -p "$folder"
  mount -t tmpfs -o "size=$target" tmpfs "$folder"
  mounted="$folder"
fi
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_display || true
  rm -f "$WINEPREFIX/dosdevices/x:"
  if [ -n "$mounted" ]; then umount "$mounted" || umount -l "$mounted"; fi
}
trap cleanup EXIT

make_wine_prefix "$WINEPREFIX"
# Mapped before Wine starts, so its mount manager lists the drive.
ln -sfn "$folder" "$WINEPREFIX/dosdevices/x:"
start_display
wine "$bench" --drive x "$buffer_mb" "$speed_mb"
