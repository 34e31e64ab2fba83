# Configures and builds both builds. Source it; sets native_dir and win_dir.

native_dir="$repo_root/build/native"
win_dir="$repo_root/build/win"

configure_and_build() {
  local jobs="${TESSALO_JOBS:-2}"
  if [ ! -f "$native_dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$repo_root" -B "$native_dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=Debug >"$repo_root/build/native-configure.log" 2>&1 ||
      { cat "$repo_root/build/native-configure.log"; return 1; }
  fi
  if [ ! -f "$win_dir/build.ninja" ]; then
    cmake -S "$repo_root" -B "$win_dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-w64-x86_64.cmake" \
      >"$repo_root/build/win-configure.log" 2>&1 ||
      { cat "$repo_root/build/win-configure.log"; return 1; }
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
