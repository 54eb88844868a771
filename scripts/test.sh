#!/usr/bin/env bash
# Sets everything up, then runs every test: unit tests on the fake back-end,
# the Linux back-end and the end-to-end suite on a display (Xvfb if none).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

cd "$build"
"$here/with-display.sh" ctest --output-on-failure --timeout 300 -j1 "$@"
