// Tells which window is Windows' foreground window: prints its title, in
// UTF-8, and nothing when there is none. Wine keeps its foreground window
// apart from the X keyboard focus, which it may park elsewhere meanwhile.
//
//   foreground_probe.exe

#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return 0;
  wchar_t title[256] = L"";
  const int length = GetWindowTextW(window, title, 256);
  std::string utf8(length * 4, '\0');
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, title, length, utf8.data(), int(utf8.size()),
                                        nullptr, nullptr);
  std::fwrite(utf8.data(), 1, bytes, stdout);
  return 0;
}
