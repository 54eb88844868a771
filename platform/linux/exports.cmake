# The helper's executable exports no symbol of its own. Whatever it exports,
# the libraries it loads use instead of their own copy (one definition wins
# across the process): JavaScriptCore, for one, would release its
# std::shared_ptr objects through the helper's copies of libstdc++'s inline
# templates, built with other flags than its own (in the sanitizer run,
# checks that need type information JavaScriptCore was built without).
# Visibility flags do not reach namespace std, which libstdc++ marks as
# visible, and GLib's pkg-config asks for --export-dynamic; a version script
# settles it. Nothing needs the helper's symbols: it connects no signal by
# name and loads no module that calls back into it.
#
# With the sanitizers, clang links their runtime into the executable, and
# the libraries' calls to malloc, free and the like must still reach its
# interceptors: it keeps the symbols clang exports for that runtime. (GCC
# loads the runtime as a library of its own.)
function(tallo_export_nothing target)
  set(kept "")
  if(TALLO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} --print-runtime-dir
                    OUTPUT_VARIABLE runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(runtime asan asan_cxx)
      set(syms ${runtime_dir}/libclang_rt.${runtime}-${CMAKE_SYSTEM_PROCESSOR}.a.syms)
      if(NOT EXISTS ${syms})
        message(FATAL_ERROR "${syms} not found: the sanitizer run needs clang's runtime "
                            "(the Debian package libclang-rt-14-dev)")
      endif()
      # A dynamic list, "{ name; ... };": the names between the braces.
      file(READ ${syms} symbols)
      string(REGEX REPLACE "^[ \t\n]*{|}[ \t\n]*;[ \t\n]*$" "" symbols "${symbols}")
      string(APPEND kept "${symbols}")
    endforeach()
    set(kept "  global:\n${kept}")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n${kept}  local: *;\n};\n" @ONLY)
  target_link_options(${target} PRIVATE LINKER:--version-script=${script})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  # For the test that checks the executable against it.
  set_property(TARGET ${target} PROPERTY TALLO_VERSION_SCRIPT ${script})
endfunction()
