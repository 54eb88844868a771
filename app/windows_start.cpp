#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "app/start.h"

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

std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    int wideLength = static_cast<int>(std::wcslen(argv[i]));
    int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], wideLength, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], wideLength, arg.data(), length, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  return args;
}
