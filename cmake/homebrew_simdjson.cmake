# Defines tallo_simdjson from Homebrew's simdjson, found already, linked
# statically so that the helper needs no Homebrew to run.
#
# Homebrew's formula has built the static library in more than one way:
# through simdjson's own option, which exports simdjson::simdjson_static
# (the archive libsimdjson_static.a), or by hand, leaving libsimdjson.a
# beside the dylib with no target of its own. The package's own target is
# preferred; otherwise the archive is looked for under either name.
function(tallo_homebrew_simdjson)
  if(TARGET simdjson::simdjson_static)
    add_library(tallo_simdjson INTERFACE)
    target_link_libraries(tallo_simdjson INTERFACE simdjson::simdjson_static)
    return()
  endif()

  get_target_property(dylib simdjson::simdjson LOCATION)
  get_filename_component(lib_dir "${dylib}" DIRECTORY)
  find_library(SIMDJSON_ARCHIVE NAMES libsimdjson.a libsimdjson_static.a
    PATHS "${lib_dir}" NO_DEFAULT_PATH)
  if(NOT SIMDJSON_ARCHIVE)
    message(FATAL_ERROR "simdjson's static library not found: the package at ${lib_dir} exports "
      "no simdjson::simdjson_static and holds neither libsimdjson.a nor libsimdjson_static.a. "
      "Reinstall it with `brew reinstall simdjson`, or configure with -DTALLO_PINNED_SIMDJSON=ON "
      "to compile simdjson's pinned release instead (needs no Homebrew simdjson).")
  endif()
  # The package's include directories and definitions come along: they
  # change the parser's layout.
  add_library(tallo_simdjson INTERFACE)
  target_link_libraries(tallo_simdjson INTERFACE "${SIMDJSON_ARCHIVE}")
  target_include_directories(tallo_simdjson INTERFACE
    $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(tallo_simdjson INTERFACE
    $<TARGET_PROPERTY:simdjson::simdjson,INTERFACE_COMPILE_DEFINITIONS>)
endfunction()
