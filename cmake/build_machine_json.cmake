# nlohmann/json for a cross build: the library is headers only, so the build
# machine's Debian package serves any target. Only its own folder is put on
# the include path (through a link in the build tree), never the whole of
# /usr/include, whose C library headers would hide the target's.
set(build_machine_json /usr/include/nlohmann/json.hpp)
if(EXISTS ${build_machine_json})
  set(json_include ${CMAKE_BINARY_DIR}/build_machine_json)
  file(MAKE_DIRECTORY ${json_include})
  file(CREATE_LINK /usr/include/nlohmann ${json_include}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_include})
  set(nlohmann_json_FOUND TRUE)
endif()
