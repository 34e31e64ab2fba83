#!/usr/bin/env bash
# The exe must be self-contained: no mingw run-time or zlib DLL in its import table.
# The DLLs that only sending a report or a disk tool needs are delay-loaded: each one in
# the import table is loaded and initialised by the loader before the window can appear
# (secur32 alone starts the platform's NTLM helper under Wine).
set -u
exe="$1"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "imports:" $imports
[ -n "$imports" ] || { echo "FAIL: no import table read"; exit 1; }
bad=$(grep -i -E '^(libwinpthread-1|libstdc\+\+-6|libgcc_s_.*|zlib1)\.dll$' <<<"$imports")
if [ -n "$bad" ]; then
  echo "FAIL: imports $bad"
  exit 1
fi
late=$(grep -i -E '^(wininet|ws2_32|secur32|crypt32|iphlpapi|winmm)\.dll$|^winspool\.drv$' \
  <<<"$imports")
if [ -n "$late" ]; then
  echo "FAIL: loaded at start instead of on first use:" $late
  exit 1
fi
# The delayed ones are still bound: their names are in the image for the helper to load.
for dll in wininet.dll secur32.dll ws2_32.dll; do
  if ! grep -a -q -i -F "$dll" "$exe"; then
    echo "FAIL: $dll is not referenced at all"
    exit 1
  fi
done
