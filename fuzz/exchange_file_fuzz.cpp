// Exchange files as the extension may leave them: any bytes at all.
// readInto gives them unchanged; readJSON gives an object or nothing, and
// an object exactly when the bytes are one JSON object with no NUL byte.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "exchange/exchange_files.h"
#include "fuzz/support/require.h"
#include "fuzz/support/scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  writeScratchFile("status.json", bytes);
  const DataDir dir(scratchDir());

  std::string read;
  require(dir.readInto("status.json", read) && read == bytes, "readInto gives the file's bytes");
  require(dir.mtime("status.json") > 0, "a present file has a stamp");

  const auto value = dir.readJSON("status.json");
  const auto parsed = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  const bool oneObject = bytes.find('\0') == std::string::npos && parsed.is_object();
  require(value.has_value() == oneObject, "readJSON gives something exactly for one object");
  if (value) require(*value == parsed, "readJSON gives the object the text holds");
  return 0;
}
