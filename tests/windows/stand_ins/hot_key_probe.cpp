// Tells whether some program holds a hot key, by trying to register it:
// Windows refuses a combination that is already registered, whichever
// process holds it.
//
//   hot_key_probe.exe VIRTUAL_KEY MODIFIERS
//
// Both decimal: a virtual-key code and RegisterHotKey's MOD_ flags. Status 0:
// the key was free (and is free again when this ends); 1: it is held
// elsewhere; 2: the arguments or another error.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const UINT key = UINT(std::wcstoul(argv[1], nullptr, 10));
  const UINT modifiers = UINT(std::wcstoul(argv[2], nullptr, 10));
  if (RegisterHotKey(nullptr, 1, modifiers | MOD_NOREPEAT, key)) {
    UnregisterHotKey(nullptr, 1);
    return 0;
  }
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? 1 : 2;
}
