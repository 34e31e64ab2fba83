#!/usr/bin/env bash
# The test drives of the Wine prefix: drive letters mapped to small tmpfs
# mounts (and other odd drives). Wine reads the letters when its server starts,
# so scripts/test sets them up before it starts the server.
#   test_drives.sh up   PREFIX ROOT   mounts under ROOT and links the letters
#   test_drives.sh down PREFIX ROOT   removes the letters and unmounts
set -u
action="$1" prefix="$2" root="$3"

# letter  size  what it is for
drives=(
  "t 6m generation run that fills its drive"
)

for entry in "${drives[@]}"; do
  read -r letter size _ <<<"$entry"
  point="$root/$letter"
  case "$action" in
    up)
      mkdir -p "$point" "$prefix/dosdevices"
      mountpoint -q "$point" && umount "$point"
      if ! mount -t tmpfs -o "size=$size" tmpfs "$point"; then
        echo "test_drives: cannot mount $point (root needed)" >&2
        continue
      fi
      ln -sfn "$point" "$prefix/dosdevices/$letter:"
      ;;
    down)
      rm -f "$prefix/dosdevices/$letter:"
      mountpoint -q "$point" && umount "$point"
      ;;
  esac
done
exit 0
