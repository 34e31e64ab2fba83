#!/usr/bin/env bash
# The drives of the drive-tool tests, mapped into the build's Wine prefix:
#   k:  a 24 MiB tmpfs labelled "Tessalo Test", with the tests' XDG_DATA_HOME
#       in its folder .xdg: Wine's shell moves files to that trash only from
#       the same file system, where the space would then stay taken
#   r:  a 4 MiB tmpfs mounted read-only
#   n:  a letter whose folder does not exist (a drive that is not ready)
#   i:  an 8 MiB tmpfs with no inode left for anything but one folder
#   p:  a 1 GiB tmpfs of which 256 MiB + 4 KiB are taken
#   t:  a 6 MiB tmpfs that a generation run fills up
# Usage: test_drives.sh setup|cleanup WINE_EXEC DEFINE_DRIVE_EXE ROOT
# Mounting needs root. The letters go through Wine's mount manager so that
# programs that are already running list them too.
set -u
action="$1" wine_exec="$2" define_drive="$3" root="$4"
letters="k r n i p t"

folder_of() {
  case "$1" in
    k) echo "$root/scratch" ;;
    r) echo "$root/readonly" ;;
    n) echo "$root/missing" ;;
    i) echo "$root/no-inodes" ;;
    p) echo "$root/panel" ;;
    t) echo "$root/generation" ;;
  esac
}

cleanup() {
  for letter in $letters; do
    "$wine_exec" "$define_drive" "$letter" >/dev/null 2>&1
    local point
    point=$(folder_of "$letter")
    if mountpoint -q "$point" 2>/dev/null; then
      umount "$point" 2>/dev/null || umount -l "$point"
    fi
    [ -d "$point" ] && rmdir "$point" 2>/dev/null
  done
  return 0
}

mount_tmpfs() {
  local point="$1" options="$2"
  mkdir -p "$point"
  mount -t tmpfs -o "$options" tmpfs "$point" ||
    { echo "cannot mount a tmpfs at $point (root is needed)"; exit 1; }
}

setup() {
  cleanup
  mkdir -p "$root"
  mount_tmpfs "$(folder_of k)" size=24m
  echo "Tessalo Test" >"$(folder_of k)/.windows-label"
  mkdir -p "$(folder_of k)/.xdg"
  mount_tmpfs "$(folder_of r)" size=4m
  mount -o remount,ro "$(folder_of r)" || { echo "cannot remount read-only"; exit 1; }
  mount_tmpfs "$(folder_of i)" size=8m,nr_inodes=2
  mount_tmpfs "$(folder_of p)" size=1g
  mount_tmpfs "$(folder_of t)" size=6m
  fallocate -l $((256 * 1048576 + 4096)) "$(folder_of p)/taken" ||
    { echo "cannot take space on the panel drive"; exit 1; }
  for letter in $letters; do
    "$wine_exec" "$define_drive" "$letter" "$(folder_of "$letter")" ||
      { echo "cannot map drive $letter:"; exit 1; }
  done
  echo "test drives ready under $root"
}

case "$action" in
  setup) setup ;;
  cleanup) cleanup ;;
  *) echo "usage: $0 setup|cleanup WINE_EXEC DEFINE_DRIVE_EXE ROOT"; exit 2 ;;
esac
