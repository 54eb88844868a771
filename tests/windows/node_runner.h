#pragma once

// Runs JavaScript in Node, V8 as in WebView2, for the tests of the scripts
// the Windows web view hands to the page (on the build machine only).

#include <optional>
#include <string>

// Runs `program` with the constant `script` holding the text of `script`;
// what it wrote to standard output, or nothing when Node failed.
std::optional<std::string> runInNode(const std::string& program, const std::string& script);
