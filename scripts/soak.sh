#!/usr/bin/env bash
# The long versions of the soak tests (tests/e2e/endurance/soak_test.cpp):
# 10,000 page messages and 1,000 add/answer cycles with the helper's memory
# and descriptors measured around them, 100 SIGTERMs at random moments of
# the first 1.5 s, and 20 watchdog trials. About ten minutes; the figures
# go to standard output. CI runs the short versions through test.sh.
# Arguments go to the test program (e.g. --gtest_filter=Soak.Watchdog*).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

TALLO_SOAK_FULL=1 "$here/with-display.sh" "$build/tests/e2e/endurance/tallo_soak_tests" "$@"
