#!/usr/bin/env bash
# The demonstration, on a display: see run.sh. The reference extension
# (examples/extension) generates a small sample library and starts the helper
# on the example page (examples/page). On a desktop you work the panel
# yourself; with TALLO_HEADLESS=1 a scripted path does it and writes a
# screenshot of each stage to $TALLO_OUT (default out/demo).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${TALLO_OUT:-$repo/out/demo}"
data="$(mktemp -d -t tallo-data.XXXXXX)"

# There is no After Effects here, and the helper registers its hot key only
# while After Effects or the helper itself is in front: on a desktop it runs
# with --any-app, which changes just that. The scripted path drives the panel
# through the test channel, for its screenshots, and so runs with --test.
# --fail: adding "Light rain on a window" fails on purpose, to show the error.
mode=--any-app
[[ "${TALLO_HEADLESS:-0}" != 1 ]] || mode=--test
node "$repo/examples/extension/extension.js" --helper "$TALLO_HELPER" --data "$data" \
  --mods "${TALLO_MODS:-2048}" "$mode" --fail rain-window &
extension=$!
# The extension ends the helper when it ends.
end_extension() {
  kill -TERM "$extension" 2>/dev/null || true
  wait "$extension" 2>/dev/null || true
  rm -rf "$data"
}
trap 'exit 130' INT TERM
trap end_extension EXIT

if [[ "${TALLO_HEADLESS:-0}" != 1 ]]; then
  cat <<'TEXT'
No After Effects runs here, so the helper has --any-app, which keeps its hot
key registered whatever application is in front. Press the hot key that the
extension names below (Alt+Space unless you chose another) to open the panel.
Type to search; the arrows choose, Space after the arrows or hovering plays a
preview, Enter adds, Shift+Enter replaces, Escape closes, a star marks a
favourite. Adding "Light rain on a window" fails on purpose, to show the error.
Many desktops keep Alt+Space for a window menu; if that menu opens instead of
the panel, try Ctrl+Alt+Space: TALLO_MODS=6144 ./scripts/run.sh
What the extension hears appears below. Ctrl+C ends.
TEXT
  wait $extension
  exit
fi

status=0
node "$repo/scripts/scripted-demo.js" --data "$data" --out "$out" || status=$?
# What crossed the data directory, for a look afterwards.
mkdir -p "$out/exchange"
cp "$data"/{sounds,online,helper,cmd,search,status}.json "$out/exchange/" 2>/dev/null || true
echo "[demo] screenshots and exchange files: $out"
exit $status
