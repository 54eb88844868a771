#pragma once

#include <string>
#include <vector>

// The helper speaks only through its files; libraries that warn on stdout
// or stderr (GTK, GLib, WebKit and its child processes on Linux) must not
// be heard, nor may a parent that never reads a pipe handed as either one
// stop the helper when it fills.
void silenceOutput();

#ifdef _WIN32
// The command line as UTF-8, from the wide arguments Windows gives wmain():
// the narrow ones are in the system's code page, which cannot spell every
// path.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv);
#endif
