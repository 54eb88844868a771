#!/usr/bin/env bash
# The Windows build, checked here: cross-compiles everything with mingw-w64
# into build-windows/, then, on a display (Xvfb if none), runs under Wine the
# unit suite, the Windows back-end's suites, and the end-to-end suite of the
# cross-built helper (tests/wine/, a native program that drives it from
# outside, built in build/). Wine gets a fresh prefix in a temporary folder
# (about 700 MB), removed at the end, so no run sees another's state.
# Arguments go to the end-to-end suite's ctest run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Of the native build, only the end-to-end suite that drives the helper.
build_targets=(tallo_wine_e2e_tests)
source "$here/setup.sh"

windows_build="${TALLO_WINDOWS_BUILD_DIR:-$repo/build-windows}"
cmake -S "$repo" -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$windows_build" -j"$(nproc)"
# The end-to-end suite is built by set-up, unless test.sh set up already.
cmake --build "$build" -j"$(nproc)" --target tallo_wine_e2e_tests

wine_home="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_home"' EXIT
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all
# No prompts to install Mono and Gecko: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
export TALLO_WINDOWS_BUILD="$windows_build"

# One test at a time: the suites share the display, the prefix and the
# foreground window.
"$here/with-display.sh" bash -c '
  set -euo pipefail
  wine wineboot --init
  wineserver -w
  status=0
  (cd "$1" && ctest --output-on-failure --timeout 300 -j1 -L "^(unit|windows)$") || status=$?
  shift
  (cd "$1" && ctest --output-on-failure --timeout 300 -j1 -L "^wine$" "${@:2}") || status=$?
  wineserver -k || true  # before the display goes
  exit $status
' windows-tests "$windows_build" "$build" "$@"
