#!/usr/bin/env bash
# Runs the unit and end-to-end suites again in a build with AddressSanitizer
# and UndefinedBehaviorSanitizer (build-asan/, TALLO_SANITIZE=ON). The helper
# sends its standard error to /dev/null, so every sanitizer report goes to a
# file in build-asan/sanitizer-reports/; the run fails when any is there.
# The suppressions, for reports inside the libraries only, are in
# tests/sanitizers/. Arguments go to ctest (the end-to-end part).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

asan_build="${TALLO_ASAN_BUILD_DIR:-$repo/build-asan}"
if ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "clang's sanitizer runtime is missing: install the Debian package libclang-rt-14-dev" >&2
  exit 1
fi
# clang, because GCC's UndefinedBehaviorSanitizer, linked beside its
# AddressSanitizer, writes to standard error whatever log_path says. Light
# optimisation and line tables only: half the compile time of a release
# build with full debug information, and reports still name file and line.
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$asan_build" -DTALLO_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$asan_build" -j"$(nproc)" \
  --target tallo-helper tallo_unit_tests tallo_e2e_tests tallo_fault_tests

reports="$asan_build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Every process of ours inherits these, the helper started by the tests too.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:strict_init_order=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$repo/tests/sanitizers/ubsan.supp"
export LSAN_OPTIONS="suppressions=$repo/tests/sanitizers/lsan.supp:print_suppressions=0"

status=0
# The unit tests in one process: one process per test, as ctest runs them,
# costs the sanitizers' start and leak check five hundred times over.
"$asan_build/tests/unit/tallo_unit_tests" --gtest_brief=1 || status=$?
(cd "$asan_build" && "$here/with-display.sh" ctest --output-on-failure --timeout 300 -j1 \
  -L e2e "$@") || status=$?

if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "=== $report"
    cat "$report"
  done
  echo "Sanitizer reports: see above"
  status=1
fi
exit $status
