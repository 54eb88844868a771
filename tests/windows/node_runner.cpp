/*
 * Puts the script and a program that reads it into a fresh temporary folder, runs Node on the
 * program through the shell, collects its standard output and removes the folder.
 */
#include "tests/windows/node_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// The script travels in a file, so that it needs no quoting for the shell.
std::optional<std::string> runInNode(const std::string& program, const std::string& script) {
  char folder[] = "/tmp/tallo-node-XXXXXX";
  if (!mkdtemp(folder)) return std::nullopt;
  const std::filesystem::path scriptFile = std::filesystem::path(folder) / "script.js";
  const std::filesystem::path programFile = std::filesystem::path(folder) / "program.js";
  std::ofstream(scriptFile, std::ios::binary) << script;
  // Streaming a path writes it in double quotes, which makes it a string literal in the
  // JavaScript.
  std::ofstream(programFile, std::ios::binary)
      << "const script = require('fs').readFileSync(" << scriptFile << ", 'utf8');\n"
      << program;
  std::string command = std::string(TALLO_NODE) + " " + programFile.string() + " 2>/dev/null";
  std::optional<std::string> output;
  if (FILE* node = popen(command.c_str(), "r")) {
    std::string text;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, node)) > 0;)
      text.append(buffer, read);
    int status = pclose(node);
    // Output from a failed or killed run is dropped, so an empty string means success without
    // output.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) output = std::move(text);
  }
  std::filesystem::remove_all(folder);
  return output;
}
