#!/usr/bin/env bash
# The main job itself, on a display: see run.sh.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$(mktemp -d -t tallo-data.XXXXXX)"
out="${TALLO_OUT:-$repo/out}"
mkdir -p "$out"

cat >"$data/sounds.json" <<'JSON'
[{"id":"rain","name":"Rain on a tin roof"},{"id":"door","name":"Heavy door, slam"},
 {"id":"café","name":"Café ambience"},{"id":"whoosh","name":"Whoosh, fast"}]
JSON
echo '{"online":true}' >"$data/online.json"

# --test keeps the hot key registered whatever application is in front,
# since there is no After Effects on this machine.
"$TALLO_HELPER" --ext "$repo/examples/page" --data "$data" --parent $$ --test &
helper=$!
trap 'kill -TERM $helper 2>/dev/null; wait $helper 2>/dev/null; rm -rf "$data"' EXIT

for _ in $(seq 100); do [[ -s "$data/helper.json" ]] && break; sleep 0.05; done
echo "helper running: $(cat "$data/helper.json")   data directory: $data"

# Sends one test command and waits for its reply.
command() {
  printf '%s' "$1" >"$data/test.json.tmp" && mv "$data/test.json.tmp" "$data/test.json"
  for _ in $(seq 100); do
    grep -q "\"id\":$2[,}]" "$data/test-out.json" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

if [[ "$TALLO_HEADLESS" == 1 ]]; then
  sleep 1.5  # let the page load
  command '{"id":1,"do":"show","x":500,"y":700}' 1
  sleep 0.5
  command "{\"id\":2,\"do\":\"snap\",\"path\":\"$out/panel.png\"}" 2
  echo "screenshot of the panel: $out/panel.png"
else
  echo "Press Alt+Space to show or hide the panel; Ctrl+C ends."
  wait $helper
fi
