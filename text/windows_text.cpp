/*
 * Converts between UTF-8 and UTF-16 with two system calls each way, the first measuring the result
 * and the second filling a string of that size.
 */
#include "text/windows_text.h"

#include <windows.h>

namespace text {

namespace {

// `flags` is 0, or MB_ERR_INVALID_CHARS to refuse invalid UTF-8.
std::optional<std::wstring> convertToWide(std::string_view utf8, DWORD flags) {
  // The system call fails on a length of zero, so without this empty text would count as invalid.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  // With an explicit size the view needs no terminator and none is counted: the two bytes of "é"
  // give length 1.
  int length = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring result(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, result.data(), length);
  return result;
}

}  // namespace

std::optional<std::wstring> widePath(std::string_view utf8) {
  return convertToWide(utf8, MB_ERR_INVALID_CHARS);
}

std::wstring toWide(std::string_view utf8) {
  return convertToWide(utf8, 0).value_or(std::wstring());
}

std::string toUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Length is in bytes: one unit, "€", gives 3.
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace text
