# Stops the configuration for a missing dependency, saying how to install it
# on this machine: Homebrew's formula on a Mac, Debian's package elsewhere.
function(tallo_missing_dependency what debian_package homebrew_formula)
  if(APPLE)
    message(FATAL_ERROR "${what} not found: install it with `brew install ${homebrew_formula}`")
  else()
    message(FATAL_ERROR "${what} not found: install the Debian package ${debian_package}")
  endif()
endfunction()
