// Tells which window is Windows' foreground window: prints its title, in
// UTF-8, and nothing when there is none. Wine keeps its foreground window
// apart from the X keyboard focus, which it may park elsewhere meanwhile.
//
//   foreground_probe.exe

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "text/windows_text.h"

int wmain() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return 0;
  wchar_t title[256] = L"";
  const int length = GetWindowTextW(window, title, 256);
  const std::string utf8 = text::toUtf8(std::wstring_view(title, length));
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}
