# Configures and builds both builds. Source it; sets native_dir and win_dir.

# TESSALO_BUILD_ROOT moves both builds, e.g. to keep two checkouts' runs apart.
build_root="${TESSALO_BUILD_ROOT:-$repo_root/build}"
native_dir="$build_root/native"
win_dir="$build_root/win"

configure_and_build() {
  local jobs="${TESSALO_JOBS:-2}"
  if [ ! -f "$native_dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$repo_root" -B "$native_dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=Debug >"$build_root/native-configure.log" 2>&1 ||
      { cat "$build_root/native-configure.log"; return 1; }
  fi
  if [ ! -f "$win_dir/build.ninja" ]; then
    cmake -S "$repo_root" -B "$win_dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
      >"$build_root/win-configure.log" 2>&1 ||
      { cat "$build_root/win-configure.log"; return 1; }
  fi
  cmake --build "$native_dir" -j "$jobs" && cmake --build "$win_dir" -j "$jobs"
}

# The win build only: what scripts/run needs.
build_windows() {
  if [ ! -f "$win_dir/build.ninja" ]; then
    cmake -S "$repo_root" -B "$win_dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" >/dev/null || return 1
  fi
  cmake --build "$win_dir" -j "${TESSALO_JOBS:-2}" --target Tessalo
}
