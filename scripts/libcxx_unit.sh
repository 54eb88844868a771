#!/usr/bin/env bash
# Builds the unit suite a second time, with clang and LLVM's libc++
# (build-libcxx/), and runs it. It stands in for Apple's libc++, on which a
# Mac runs the core: the two standard libraries differ in behaviour, not only
# in what they declare (a stream reading a subnormal number sets its fail bit
# on libc++ alone). GoogleTest is compiled in that build from Debian's
# sources. Debian's simdjson packages hold the library built against
# libstdc++ and no source to build again, and the suite links that library
# as it is: libc++ keeps its names in a namespace of its own (std::__1), so
# both standard libraries sit side by side in the program, and simdjson's
# interface passes its own types, pointers and one std::unique_ptr, a single
# pointer in both libraries. The JSON checks thus run on the same parser as
# the helper's; on a Mac, where Homebrew builds simdjson against Apple's
# libc++, the macOS workflow runs them as they ship. Arguments go to ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/setup.sh"

libcxx_build="${TALLO_LIBCXX_BUILD_DIR:-$repo/build-libcxx}"
# Light optimisation and no debug information: the suite runs once, and the
# build is most of its cost.
CC=clang-16 CXX=clang++-16 cmake -S "$repo" -B "$libcxx_build" -DTALLO_LIBCXX=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" >/dev/null
cmake --build "$libcxx_build" -j"$(nproc)" --target tallo_unit_tests
(cd "$libcxx_build" && ctest --output-on-failure --timeout 300 -j"$(nproc)" -L unit "$@")
