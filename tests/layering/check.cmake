# Keeps the direction of the dependencies: start-up (app/) stands on the
# controller, the controller on the libraries, they on the platform's
# interface, never the other way round.
# Run as
#   cmake -DSOURCE_DIR=<the project> -P check.cmake
# Fails, naming every offending line, when anything below start-up includes
# a header of app/, a library folder includes a header of controller/ or of
# a library above it, the platform or the file layer (files/) includes a
# header of ours from above it, or a method of Controller is defined outside
# controller/.

set(libraries bridge exchange panel settings test_channel)
set(problems "")

# Adds every line of the files of `folder` (with SUBFOLDERS, of its
# subfolders instead) that includes a header of ours from outside the
# folders `allowed`.
function(check_includes folder allowed)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SUBFOLDERS" "" "")
  set(patterns *.h *.cpp *.mm)
  list(TRANSFORM patterns PREPEND "${SOURCE_DIR}/${folder}/")
  file(GLOB top_sources ${patterns})
  set(sources ${top_sources})
  if(arg_SUBFOLDERS)
    file(GLOB_RECURSE sources ${patterns})
    list(REMOVE_ITEM sources ${top_sources})
  endif()
  string(REPLACE ";" "|" allowed "${allowed}")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" lines REGEX "#(include|import) +\"[^\"]*/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#(include|import) +\"(${allowed})/")
        string(APPEND problems "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# The interface is a leaf; the back-ends add only text/ (number formatting,
# and on Windows the conversion between UTF-8 and UTF-16), and that stands
# on nothing of ours.
check_includes(platform "platform")
check_includes(platform "platform;text" SUBFOLDERS)
check_includes(text "text")
# The file operations, under the exchange alone, on nothing but text/.
check_includes(files "files;text")

# The libraries under the controller, each knowing only those below it: the
# page's side (bridge/) stands on the exchange files, never the reverse.
check_includes(exchange "exchange;files")
check_includes(bridge "bridge;exchange")
check_includes(panel "panel;platform")
check_includes(settings "settings")
check_includes(test_channel "test_channel;platform;text")

# The controller stands on the libraries and never on start-up, which
# creates it; start-up may know everything it starts.
check_includes(controller "controller;${libraries};platform;text")
check_includes(app "app;controller;${libraries};platform;text")

set(others ${libraries} bench files fuzz platform tests text)
set(code "")
foreach(folder IN LISTS others)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.mm")
  list(APPEND code ${sources})
endforeach()
foreach(source IN LISTS code)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  file(STRINGS "${source}" lines REGEX "(^|[^A-Za-z0-9_])Controller[:][:]")
  foreach(line IN LISTS lines)
    string(APPEND problems "  ${name}: ${line}\n")
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The libraries must not know the controller nor a library above them, "
                      "the platform nothing above it, and the controller's methods live in "
                      "controller/ alone:\n${problems}")
endif()
