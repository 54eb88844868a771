#include <windows.h>

#include <cstdio>

#include "app/start.h"
#include "text/windows_text.h"

// The helper is a GUI program and has no console; a parent may still hand
// it handles for both (Node gives pipes). Both the system's handles and the
// C library's streams are pointed at NUL.
void silenceOutput() {
  for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
  FILE* reopened = nullptr;
  freopen_s(&reopened, "NUL", "w", stdout);
  freopen_s(&reopened, "NUL", "w", stderr);
}

// A lone surrogate, which a Windows name may hold and UTF-8 cannot spell,
// becomes U+FFFD: every argument keeps its place, and a path holding one
// misses its file rather than keeping the helper from starting.
std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(text::toUtf8(argv[i]));
  return args;
}
