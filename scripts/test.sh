#!/usr/bin/env bash
# Sets everything up, then runs every test: unit tests on the fake back-end,
# the Linux back-end and the end-to-end suite on a display (Xvfb if none);
# then the unit and end-to-end suites again in a build with AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/sanitize.sh), the unit suite again
# against LLVM's libc++, standing in for Apple's (scripts/libcxx_unit.sh),
# the Windows build cross-compiled with its unit and end-to-end suites under
# Wine (scripts/windows.sh), and each fuzz target for 30 s (scripts/fuzz.sh).
# Arguments go to the first ctest run, which leaves out
# the suite under Wine (scripts/windows.sh runs it against the cross-built
# helper).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"
export TALLO_SET_UP="$build"  # sanitize.sh and fuzz.sh need not set up again

status=0
(cd "$build" && "$here/with-display.sh" ctest --output-on-failure --timeout 300 -j1 -LE wine "$@") \
  || status=$?
"$here/sanitize.sh" || status=$?
"$here/libcxx_unit.sh" || status=$?
"$here/windows.sh" || status=$?
"$here/fuzz.sh" || status=$?
exit $status
