#!/usr/bin/env bash
# Compiles every Objective-C++ source of the macOS back-end for syntax and
# types only, against the declarations in platform/macos/checking: Linux has
# no macOS SDK. The sources implement the platform interface with `override`
# and instantiate their classes, so a change of the interface that the
# back-end does not follow fails here. Any error or warning fails the check.
# A source that uses more of the frameworks declares it there first, from
# Apple's documentation.
#
# usage: check.sh SOURCE_ROOT [COMPILER]
set -uo pipefail

root=${1:?usage: check.sh SOURCE_ROOT [COMPILER]}
compiler=${2:-clang++-14}

if ! command -v "$compiler" >/dev/null; then
  echo "$compiler not found: install the Debian package clang-14" >&2
  exit 1
fi

shopt -s nullglob
sources=("$root"/platform/macos/*.mm)
if ((${#sources[@]} == 0)); then
  echo "no Objective-C++ sources in $root/platform/macos" >&2
  exit 1
fi

flags=(-x objective-c++ -std=c++20 -fsyntax-only -fobjc-arc -fblocks
  -fobjc-runtime=macosx-11.0 -Wall -Wextra
  -I"$root/platform/macos/checking" -I"$root")

failed=0
for source in "${sources[@]}"; do
  if output=$("$compiler" "${flags[@]}" "$source" 2>&1) && [[ -z $output ]]; then
    echo "ok: ${source#"$root"/}"
  else
    echo "FAILED: ${source#"$root"/}"
    echo "$output"
    failed=$((failed + 1))
  fi
done

echo "$((${#sources[@]} - failed)) passed, $failed failed"
((failed == 0))
