#!/usr/bin/env bash
# Type-checks every portable C++ source that a Mac build compiles (the core,
# the fake and POSIX back-ends, the helper's main, the unit tests, the rules
# every back-end keeps in tests/shared, and their support) for macOS 11
# against LLVM's libc++ with Apple's availability markup turned on.
# It stands in for Apple clang and the macOS SDK, which reject a standard
# library facility that the oldest supported macOS lacks (floating-point
# std::to_chars before 13.3, for one) while GNU's libstdc++ accepts it.
#
# Debian's libc++ is built with the markup switched off, and glibc has to
# stand in for Darwin's C library, so an overlay searched first holds a
# __config_site with the markup on and the few Darwin-only C declarations
# libc++ refers to. Only declarations are checked: nothing is linked or run.
#
# usage: libcxx_check.sh SOURCE_ROOT OVERLAY_DIR
set -uo pipefail

root=${1:?usage: libcxx_check.sh SOURCE_ROOT OVERLAY_DIR}
overlay=${2:?usage: libcxx_check.sh SOURCE_ROOT OVERLAY_DIR}
compiler=clang++-16
libcxx=/usr/lib/llvm-16/include/c++/v1

if ! command -v "$compiler" >/dev/null || [[ ! -f $libcxx/__config_site ]]; then
  echo "$compiler or libc++ 16 not found: install the Debian packages" \
    "clang-16 libc++-16-dev libc++abi-16-dev" >&2
  exit 1
fi

mkdir -p "$overlay"
grep -v '^#define _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS' \
  "$libcxx/__config_site" >"$overlay/__config_site"
cat >"$overlay/xlocale.h" <<'EOF'
// Darwin's <xlocale.h>, which libc++ includes on Apple targets, made of
// glibc's locale functions and declarations of the Darwin-only ones.
#pragma once
#include <ctype.h>
#include <locale.h>
#include <stddef.h>
// glibc's macros read through the locale; libc++ passes a literal 0.
#undef isxdigit_l
#undef isdigit_l
#ifdef __cplusplus
extern "C" {
#endif
int snprintf_l(char*, size_t, locale_t, const char*, ...);
int asprintf_l(char**, locale_t, const char*, ...);
int sscanf_l(const char*, locale_t, const char*, ...);
#ifdef __cplusplus
}
#endif
EOF
# Darwin headers that GoogleTest includes on Apple targets; it reads only
# whether the target is an iPhone.
printf '#pragma once\n' >"$overlay/AvailabilityMacros.h"
printf '#pragma once\n#define TARGET_OS_IPHONE 0\n#define TARGET_OS_OSX 1\n' \
  >"$overlay/TargetConditionals.h"

shopt -s nullglob
sources=()
for folder in app bridge controller exchange files panel settings test_channel text platform platform/fake \
  platform/posix tests/shared tests/support tests/unit; do
  for source in "$root/$folder"/*.cpp; do
    # What only a Windows build compiles.
    [[ $(basename "$source") == windows_* ]] || sources+=("$source")
  done
done

# -U__nonnull: clang's Apple nullability keyword would break glibc's
# attribute macro of that name. _GNU_SOURCE: libc++'s threads need glibc's
# recursive mutexes and nanosleep. glibc names Darwin's st_mtimespec st_mtim.
flags=(-std=c++20 -target x86_64-apple-macos11 -fsyntax-only
  -nostdinc++ -isystem "$overlay" -isystem "$libcxx"
  -isystem /usr/include/x86_64-linux-gnu -U__nonnull -D_GNU_SOURCE
  -Dst_mtimespec=st_mtim -I"$root")

failed=0
for source in "${sources[@]}"; do
  if output=$("$compiler" "${flags[@]}" "$source" 2>&1); then
    echo "ok: ${source#"$root"/}"
  else
    echo "FAILED: ${source#"$root"/}"
    echo "$output"
    failed=$((failed + 1))
  fi
done

echo "$((${#sources[@]} - failed)) passed, $failed failed"
((failed == 0))
