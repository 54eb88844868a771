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

# --test: there is no After Effects here, and the helper registers its hot key
# only while After Effects or the helper itself is in front, unless in test
# mode. The scripted path also needs the test channel for its screenshots.
# --fail: adding "Light rain on a window" fails on purpose, to show the error.
node "$repo/examples/extension/extension.js" --helper "$TALLO_HELPER" --data "$data" \
  --mods "${TALLO_MODS:-2048}" --test --fail rain-window &
extension=$!
# The extension ends the helper when it ends.
end_extension() {
  kill -TERM "$extension" 2>/dev/null || true
  wait "$extension" 2>/dev/null || true
  rm -rf "$data"
}
trap 'exit 130' INT TERM
trap end_extension EXIT

# Whether the helper holds its hot key, asked through the test channel: many
# desktops keep Alt+Space for a window menu, and then the helper cannot have it.
hot_key_held() {
  for _ in $(seq 100); do [[ -s "$data/helper.json" ]] && break; sleep 0.1; done
  node -e 'require(process.argv[1]).testChannel(process.argv[2]).state()
    .then((state) => process.exit(state.hotkey ? 0 : 1), () => process.exit(1))' \
    "$repo/extension-kit" "$data"
}

if [[ "${TALLO_HEADLESS:-0}" != 1 ]]; then
  cat <<'TEXT'
No After Effects runs here, so the helper has --test, which keeps its hot key
registered whatever application is in front. Press the hot key that the
extension names below (Alt+Space unless you chose another) to open the panel.
Type to search; the arrows choose, Space after the arrows or hovering plays a
preview, Enter adds, Shift+Enter replaces, Escape closes, a star marks a
favourite. Adding "Light rain on a window" fails on purpose, to show the error.
What the extension hears appears below. Ctrl+C ends.
TEXT
  if ! hot_key_held; then
    echo "Alt+Space is taken by another program, most likely the desktop's window menu."
    echo "Try Ctrl+Alt+Space instead: TALLO_MODS=6144 ./scripts/run.sh"
  fi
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
