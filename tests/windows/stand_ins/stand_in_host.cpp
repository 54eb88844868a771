// An application's main window for the end-to-end suite under Wine: a
// visible, titled top-level window that idles until it is closed or its
// process ended. Built once as AfterFX.exe, the host application's
// executable, and once under another name for any other application.
//
//   AfterFX.exe PID_FILE TITLE
//
// Once the window is up it writes its Windows process id (what the helper's
// --parent takes) into PID_FILE, whole: the test reads the file as the sign
// that the window exists.

#include <windows.h>

#include <string>

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND createMainWindow(HINSTANCE instance, const wchar_t* title) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"StandInMainWindow";
  RegisterClassW(&windowClass);
  return CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200,
                         150, 640, 400, nullptr, nullptr, instance, nullptr);
}

// Written beside the target and renamed over it, so a reader never sees
// part of the number.
bool writeWhole(const std::wstring& path, const std::string& text) {
  const std::wstring temporary = path + L".tmp";
  const HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete =
      WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
  CloseHandle(file);
  return complete && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != 3) return 2;
  const HWND window = createMainWindow(instance, args[2]);
  if (window == nullptr) return 3;
  UpdateWindow(window);
  if (!writeWhole(args[1], std::to_string(GetCurrentProcessId()))) return 4;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
