#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build-fuzz/) and runs each
# for a bounded time, $TALLO_FUZZ_SECONDS (30 by default), two at a time; or,
# with $TALLO_FUZZ_RUNS set, for that many executions (the long runs of
# docs/fuzzing.md: TALLO_FUZZ_RUNS=10000000 scripts/fuzz.sh).
# Each starts from its seeds in fuzz/corpus/<target>/ and from what earlier
# runs kept in build-fuzz/corpus/<target>/; an input that breaks a target is
# kept in build-fuzz/crashes/ and fails the run. Arguments name the targets
# to run (default: all). docs/fuzzing.md tells what each target checks.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

if ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "libFuzzer is missing: install the Debian package libclang-rt-14-dev" >&2
  exit 1
fi

fuzz_build="${TALLO_FUZZ_BUILD_DIR:-$repo/build-fuzz}"
# An input that runs for 10 s has hung (they take a fraction of a
# millisecond). The long runs are meant to go on in the background, niced,
# beside other work, where a wall-clock limit that short would report the
# machine's load; they get a minute.
bound=(-max_total_time="${TALLO_FUZZ_SECONDS:-30}" -timeout=10)
[[ -n ${TALLO_FUZZ_RUNS:-} ]] && bound=(-runs="$TALLO_FUZZ_RUNS" -timeout=60)
CC=clang-14 CXX=clang++-14 cmake -S "$repo" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLO_SANITIZE=ON -DTALLO_FUZZ=ON -DTALLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)" --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$repo"/fuzz/*_fuzz.cpp; do
    name="$(basename "$source")"
    targets+=("${name%_fuzz.cpp}")
  done
fi
mkdir -p "$fuzz_build/crashes" "$fuzz_build/logs"

# One bounded run of one target; its output goes to build-fuzz/logs/.
fuzz_target() {
  local name=$1 dict="$repo/fuzz/json.dict"
  [[ $name == options ]] && dict="$repo/fuzz/options.dict"
  mkdir -p "$fuzz_build/corpus/$name"
  "$fuzz_build/fuzz/fuzz_$name" "${bound[@]}" -print_final_stats=1 \
    -dict="$dict" -artifact_prefix="$fuzz_build/crashes/$name-" \
    "$fuzz_build/corpus/$name" "$repo/fuzz/corpus/$name" >"$fuzz_build/logs/$name.log" 2>&1
}

# Executions, coverage and disagreements found, from a run's log.
summarize() {
  local name=$1 log="$fuzz_build/logs/$1.log"
  local runs seconds cov
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
  echo "[fuzz] $name: ${runs:-?} executions in ${seconds:-?} s, ${cov:-cov: ?} edges, ${2}"
  grep '^disagreement' "$log" | sort -u | sed 's/^/[fuzz]   /' || true
}

status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do
    fuzz_target "$name" &
    pids+=($!)
  done
  for j in "${!pids[@]}"; do
    name="${targets[i + j]}"
    if wait "${pids[j]}"; then
      summarize "$name" "no crash"
    else
      summarize "$name" "FAILED"
      tail -n 60 "$fuzz_build/logs/$name.log"
      status=1
    fi
  done
done
exit $status
