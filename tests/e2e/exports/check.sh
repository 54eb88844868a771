#!/usr/bin/env bash
# Fails when the helper's executable exports a symbol of its own: what it
# exports, the libraries it loads use instead of their own copy
# (platform/linux/exports.cmake). Symbols with a library's version are the
# C library's variables copied into the executable; the names the version
# script keeps global (in the sanitized build, the sanitizers' runtime) may
# stay.
#
# usage: check.sh HELPER VERSION_SCRIPT
set -euo pipefail
helper=${1:?usage: check.sh HELPER VERSION_SCRIPT}
script=${2:?usage: check.sh HELPER VERSION_SCRIPT}

# The global names of the version script, its globs turned into patterns.
kept=$(mktemp)
trap 'rm -f "$kept"' EXIT
sed -n '/global:/,/local:/p' "$script" | sed -n 's/^ *\([^ :]*\);$/\1/p' |
  sed 's/[.[\\^$]/\\&/g; s/\*/.*/g' >"$kept"

exported=$(nm -D --defined-only --with-symbol-versions --format=posix "$helper" |
  cut -d' ' -f1 | grep -v '@' | grep -vxf "$kept" || true)
if [[ -n $exported ]]; then
  echo "$helper exports symbols of its own:"
  echo "$exported" | c++filt | head -20
  exit 1
fi
echo "$helper exports nothing of its own"
