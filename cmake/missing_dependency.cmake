# Stops the configuration for a missing dependency, saying how to install it
# on this machine: Homebrew's formula on a Mac, vcpkg's manifest (vcpkg.json)
# for a Windows build with MSVC, Debian's package elsewhere.
function(tallo_missing_dependency what debian_package homebrew_formula)
  if(APPLE)
    message(FATAL_ERROR "${what} not found: install it with `brew install ${homebrew_formula}`")
  elseif(MSVC)
    message(FATAL_ERROR "${what} not found: a Windows build takes it from vcpkg, as vcpkg.json "
                        "lists it; configure with -DCMAKE_TOOLCHAIN_FILE=<vcpkg>/scripts/buildsystems/"
                        "vcpkg.cmake (README: Building on Windows with MSVC)")
  else()
    message(FATAL_ERROR "${what} not found: install the Debian package ${debian_package}")
  endif()
endfunction()
