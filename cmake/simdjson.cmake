# Defines tallo_simdjson, the simdjson that the helper links, from one of
# three sources:
# - TALLO_PINNED_SIMDJSON: compiled here from a pinned release, with the
#   helper's own deployment target and processors. The package for the
#   users' Macs needs it: Homebrew's library is built for one processor and
#   for the macOS of the machine that built it, not for macOS 11.
# - on a developer's Mac: Homebrew's, linked statically
#   (cmake/homebrew_simdjson.cmake), so the helper still needs no Homebrew
#   to run.
# - on Linux: Debian's package.

if(TALLO_UNIVERSAL AND NOT TALLO_PINNED_SIMDJSON)
  message(FATAL_ERROR "A universal helper needs simdjson built for both processors: "
                      "add -DTALLO_PINNED_SIMDJSON=ON")
endif()

if(TALLO_PINNED_SIMDJSON)
  include(FetchContent)
  # The release Debian 12 ships (libsimdjson-dev 3.0.1), which the Linux
  # builds test: the source archive of the tag v3.0.1 (commit 0d24550),
  # 1.6 MB instead of a clone of the whole history. Its hash fixes the
  # content, so a moved tag cannot change what is built. GitHub makes the
  # archive with `git archive --prefix=simdjson-3.0.1/` and `gzip -n`: the
  # same command on a clone of that commit gives the same bytes.
  if(POLICY CMP0135)
    cmake_policy(SET CMP0135 NEW)  # extracted files dated now: a new archive rebuilds
  endif()
  # Debian's source package of that release is the very same archive (same
  # hash): the second address, for machines that cannot reach GitHub.
  FetchContent_Declare(simdjson
    URL https://github.com/simdjson/simdjson/archive/refs/tags/v3.0.1.tar.gz
        http://deb.debian.org/debian/pool/main/s/simdjson/simdjson_3.0.1.orig.tar.gz
    URL_HASH SHA256=156b1bc5eb0561b2bd166b46d191fd3d95a3e709cc63761477d3b7aec2b6e9ed
  )
  # Populated and added by hand rather than by FetchContent_MakeAvailable,
  # which before CMake 3.28 cannot leave out simdjson's own install rules:
  # the helper's folder must hold the helper only.
  if(POLICY CMP0169)
    cmake_policy(SET CMP0169 OLD)
  endif()
  FetchContent_GetProperties(simdjson)
  if(NOT simdjson_POPULATED)
    FetchContent_Populate(simdjson)
    add_subdirectory(${simdjson_SOURCE_DIR} ${simdjson_BINARY_DIR} EXCLUDE_FROM_ALL)
  endif()
  add_library(tallo_simdjson ALIAS simdjson)
  return()
endif()

find_package(simdjson QUIET)
if(NOT simdjson_FOUND)
  tallo_missing_dependency(simdjson libsimdjson-dev simdjson)
endif()

if(NOT APPLE)
  add_library(tallo_simdjson ALIAS simdjson::simdjson)
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/homebrew_simdjson.cmake)
tallo_homebrew_simdjson()
