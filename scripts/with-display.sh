#!/usr/bin/env bash
# Runs a command on the current X display, or on a private Xvfb (1440x900,
# no reset between clients) that starts and ends with the command.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1440x900x24 -noreset" "$@"
