# Keeps the direction of the dependencies: the controller stands on the
# libraries, never the other way round. Run as
#   cmake -DSOURCE_DIR=<the project> -P check.cmake
# Fails, naming every offending line, when a library folder includes a
# header of controller/, or a method of Controller is defined outside it.

set(libraries app bridge exchange panel test_channel)
set(problems "")

foreach(folder IN LISTS libraries)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    # Start-up creates the controller: the one file outside controller/
    # that may know it.
    if(source STREQUAL "${SOURCE_DIR}/app/main.cpp")
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "#include +\"controller/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(APPEND problems "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

set(others ${libraries} bench fuzz platform tests)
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
  message(FATAL_ERROR "The libraries must not know the controller, and its methods live in "
                      "controller/ alone:\n${problems}")
endif()
