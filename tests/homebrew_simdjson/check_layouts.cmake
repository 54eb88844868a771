# Runs the look-up of Homebrew's static simdjson against stand-in prefixes.
# A prefix holds what the formula installs: the dylib with its package
# configuration (the imported target simdjson::simdjson), and, depending on
# the layout, simdjson::simdjson_static and the archives. The files are
# empty: only their names are looked at.
#
# usage: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> -P check_layouts.cmake

set(failures 0)

# Makes the prefix of one layout. STATIC_TARGET: the package exports
# simdjson::simdjson_static; ARCHIVES: the archive names beside the dylib.
function(make_prefix prefix static_target archives)
  file(REMOVE_RECURSE ${prefix})
  file(WRITE ${prefix}/lib/libsimdjson.dylib "")
  foreach(archive IN LISTS archives)
    file(WRITE ${prefix}/lib/${archive} "")
  endforeach()
  set(config [=[
get_filename_component(_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
add_library(simdjson::simdjson SHARED IMPORTED)
set_target_properties(simdjson::simdjson PROPERTIES
  IMPORTED_CONFIGURATIONS RELEASE
  IMPORTED_LOCATION_RELEASE "${_prefix}/lib/libsimdjson.dylib"
  INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include"
  INTERFACE_COMPILE_DEFINITIONS "SIMDJSON_THREADS_ENABLED=1")
]=])
  if(static_target)
    string(APPEND config [=[
add_library(simdjson::simdjson_static STATIC IMPORTED)
set_target_properties(simdjson::simdjson_static PROPERTIES
  IMPORTED_CONFIGURATIONS RELEASE
  IMPORTED_LOCATION_RELEASE "${_prefix}/lib/libsimdjson_static.a"
  INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include")
]=])
  endif()
  file(WRITE ${prefix}/lib/cmake/simdjson/simdjsonConfig.cmake "${config}")
endfunction()

# Configures the look-up against the prefix of LAYOUT and checks that its
# output holds EXPECTED (a regular expression), and whether it succeeded.
function(check layout static_target archives should_succeed expected)
  set(prefix ${WORK_DIR}/${layout}/prefix)
  make_prefix(${prefix} "${static_target}" "${archives}")
  file(REMOVE_RECURSE ${WORK_DIR}/${layout}/build)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/project -B ${WORK_DIR}/${layout}/build
            -DTALLO_SOURCE_DIR=${SOURCE_DIR} -Dsimdjson_DIR=${prefix}/lib/cmake/simdjson
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  if(status EQUAL 0)
    set(succeeded TRUE)
  else()
    set(succeeded FALSE)
  endif()
  if(NOT succeeded STREQUAL should_succeed OR NOT flat MATCHES "${expected}")
    message(SEND_ERROR "layout '${layout}': expected configure success ${should_succeed} with "
      "output matching '${expected}'; got success ${succeeded} and:\n${output}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  else()
    message(STATUS "layout '${layout}': as expected")
  endif()
endfunction()

# The package's own target wins over any archive beside the dylib.
check(static_target TRUE "libsimdjson_static.a;libsimdjson.a" TRUE
  "tallo_simdjson links: simdjson::simdjson_static")
check(archive_by_hand FALSE "libsimdjson.a" TRUE
  "tallo_simdjson links: [^ ]*/archive_by_hand/prefix/lib/libsimdjson\\.a")
check(static_archive_without_target FALSE "libsimdjson_static.a" TRUE
  "tallo_simdjson links: [^ ]*/static_archive_without_target/prefix/lib/libsimdjson_static\\.a")
check(no_static_library FALSE "" FALSE
  "neither libsimdjson\\.a nor libsimdjson_static\\.a.*brew reinstall simdjson.*-DTALLO_PINNED_SIMDJSON=ON")

if(failures)
  message(FATAL_ERROR "${failures} layout(s) of Homebrew's simdjson handled wrongly")
endif()
