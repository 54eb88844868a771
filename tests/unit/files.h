#pragma once

#include <optional>
#include <string>
#include <string_view>

// Replaces the file's content; fails the test when it cannot.
void writeText(const std::string& path, std::string_view text);
// Replaces the file's content and gives it the modification time `seconds`
// since 1970: the file system's own clock is too coarse to tell two quick
// writes apart.
void writeText(const std::string& path, std::string_view text, double seconds);
void setModificationTime(const std::string& path, double seconds);
std::optional<std::string> readText(const std::string& path);
bool exists(const std::string& path);
