#!/usr/bin/env bash
# The Windows build, checked here: cross-compiles everything with mingw-w64
# into build-windows/, then runs the unit suite under Wine on a display
# (Xvfb if none). Wine gets a fresh prefix in a temporary folder (about
# 700 MB), removed at the end, so no run sees another's state. Arguments go
# to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The packages only: the native build is not needed here, so set-up builds
# just its smallest library.
build_targets=(tallo_files)
source "$here/setup.sh"

windows_build="${TALLO_WINDOWS_BUILD_DIR:-$repo/build-windows}"
cmake -S "$repo" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$windows_build" -j"$(nproc)"

wine_home="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_home"' EXIT
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all
# No prompts to install Mono and Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="

"$here/with-display.sh" bash -c '
  set -euo pipefail
  wine wineboot --init
  wineserver -w
  cd "$1"
  shift
  status=0
  ctest --output-on-failure --timeout 300 -j"$(nproc)" -L unit "$@" || status=$?
  wineserver -k || true  # before the display goes
  exit $status
' windows-tests "$windows_build" "$@"
