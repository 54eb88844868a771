#!/usr/bin/env bash
# Installs the Debian packages the helper needs (only those missing),
# configures and builds it. Sourced by the other scripts; safe to run again.
# A script that needs only some targets names them in the array
# `build_targets` before sourcing this; otherwise everything is built (the
# tests, benchmarks and their helpers included).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TALLO_BUILD_DIR:-$repo/build}"
# A script started by one that has set up already (test.sh marks the scripts
# it runs so) finds everything in place: set-up runs once per command.
if [[ ${TALLO_SET_UP:-} == "$build" ]]; then
  return 0 2>/dev/null || exit 0
fi

packages=(
  cmake g++ make pkg-config               # the tool chain
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxrandr-dev  # the Linux back-end
  nlohmann-json3-dev libsimdjson-dev      # JSON: small objects, large data files
  libgtest-dev libbenchmark-dev           # tests and benchmarks
  googletest                              # its sources, for the unit suite against libc++
  shellcheck python3-yaml                 # the check of the GitHub Actions workflows
  xvfb xauth xdotool x11-utils            # a display, keys and properties for the tests
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # two monitors for the tests
  clang-14 libclang-rt-14-dev             # macOS syntax check; sanitizer and fuzzing runs
  clang-16 libc++-16-dev libc++abi-16-dev # the portable C++ and the unit suite against libc++
  python3                                 # the smoke test of the installed helper
  nodejs                                  # the reference extension and the demonstration
  node-acorn node-typescript              # the extension kit's checks: Node 12 syntax, its types
  # The Windows build, cross-compiled (posix threads: std::jthread), and
  # Wine to run its tests (scripts/windows.sh)
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine64 wine
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
target_args=()
for target in ${build_targets[@]+"${build_targets[@]}"}; do target_args+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" ${target_args[@]+"${target_args[@]}"}
