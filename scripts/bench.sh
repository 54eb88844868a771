#!/usr/bin/env bash
# Sets everything up, then runs the performance benchmarks on a display
# (a private Xvfb if there is none) and prints their table. The raw figures
# of every round go to out/bench/ (or $TALLO_OUT): FIGURE.json, the
# summary.md table and machine.txt. docs/performance.md explains them.
#
#   ./scripts/bench.sh          # the full run, about 25 minutes
#   ./scripts/bench.sh --quick  # one round of each, to try the script
#
# Run it on a machine that is otherwise as quiet as it can be: every figure
# is a ratio against an anchor measured in the same rounds, but a busy
# machine still widens the spread.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

# Chromium is only a point of comparison for the memory figures.
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing: chromium"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    chromium
fi

out="${TALLO_OUT:-$repo/out/bench}"
mkdir -p "$out"
rounds=()
sounds=()
if [[ "${1:-}" == "--quick" ]]; then
  rounds=(--rounds 1)
  sounds=(--benchmark_filter=/1/)
fi

{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "cpus: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
  echo "memory: $(free -g | awk '/^Mem:/ {print $2}') GiB"
  echo "system: $(. /etc/os-release && echo "$PRETTY_NAME"), kernel $(uname -r)"
  echo "webkitgtk: $(pkg-config --modversion webkit2gtk-4.1), gtk: $(pkg-config --modversion gtk+-3.0)"
  echo "chromium: $(dpkg-query -W -f='${Version}' chromium 2>/dev/null || echo none)"
  echo "tree: $(git -C "$repo" describe --always --dirty 2>/dev/null || echo unknown)"
  echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
} > "$out/machine.txt"
cat "$out/machine.txt"

"$here/with-display.sh" "$build/bench/tallo_bench_process" "$out" "${rounds[@]}" \
  startup idle memory push_memory latency preload
# The pushes run in the benchmark's own process, with the allocator's
# huge pages asked for as the launcher asks for them for the helper.
"$here/with-display.sh" env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 "$build/bench/tallo_bench_sounds" \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  --benchmark_out="$out/sounds.json" --benchmark_out_format=json "${sounds[@]}"

echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/machine.txt"
echo
"$build/bench/tallo_bench_report" "$out" | tee "$out/summary.md"
echo
echo "Raw figures in $out"
