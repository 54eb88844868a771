#!/usr/bin/env bash
# Sets everything up, then runs the helper on the example page with a
# scratch data directory. On a desktop, press Alt+Space to open the panel;
# without a display it runs on a private Xvfb, opens the panel itself and
# writes a screenshot.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The demonstration runs the helper through its launcher, and nothing else
# of the build: the tests and benchmarks wait for test.sh.
build_targets=(tallo-helper)
source "$here/setup.sh"

headless=0
[[ -n "${DISPLAY:-}" ]] || headless=1
TALLO_HELPER="$build/tallo-helper" TALLO_HEADLESS=$headless \
  "$here/with-display.sh" "$here/demo.sh"
