#!/usr/bin/env bash
# The exe must be self-contained: no mingw run-time or zlib DLL in its import table.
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
