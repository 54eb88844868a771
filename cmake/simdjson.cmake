# Defines tallo_simdjson, the simdjson that the helper links, from one of
# three sources:
# - TALLO_PINNED_SIMDJSON: compiled here from a pinned release, with the
#   helper's own deployment target and processors. The package for the
#   users' Macs needs it: Homebrew's library is built for one processor and
#   for the macOS of the machine that built it, not for macOS 11.
# - on a developer's Mac: Homebrew's, linked statically from the archive it
#   installs beside the dylib, so the helper still needs no Homebrew to run.
# - on Linux: Debian's package.

if(TALLO_UNIVERSAL AND NOT TALLO_PINNED_SIMDJSON)
  message(FATAL_ERROR "A universal helper needs simdjson built for both processors: "
                      "add -DTALLO_PINNED_SIMDJSON=ON")
endif()

if(TALLO_PINNED_SIMDJSON)
  include(FetchContent)
  # The release Debian 12 ships (libsimdjson-dev 3.0.1), which the Linux
  # builds test: the tag v3.0.1, fixed by its commit so that a moved tag
  # cannot change what is built.
  FetchContent_Declare(simdjson
    GIT_REPOSITORY https://github.com/simdjson/simdjson.git
    GIT_TAG 0d2455029d845e801809dd54b01ae47173d7d8e8  # v3.0.1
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

# The package's include directories and definitions come along: they change
# the parser's layout.
get_target_property(simdjson_dylib simdjson::simdjson LOCATION)
get_filename_component(simdjson_lib_dir ${simdjson_dylib} DIRECTORY)
find_library(SIMDJSON_ARCHIVE libsimdjson.a PATHS ${simdjson_lib_dir} NO_DEFAULT_PATH)
if(NOT SIMDJSON_ARCHIVE)
  message(FATAL_ERROR "libsimdjson.a not found beside ${simdjson_dylib}: Homebrew's simdjson installs it")
endif()
add_library(tallo_simdjson INTERFACE)
target_link_libraries(tallo_simdjson INTERFACE ${SIMDJSON_ARCHIVE})
target_include_directories(tallo_simdjson INTERFACE
  $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(tallo_simdjson INTERFACE
  $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_COMPILE_DEFINITIONS>)
