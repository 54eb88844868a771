// Holds a file open as a reader that does not share deletion, as some
// Windows readers (virus scanners, indexers, editors) do: while it holds
// the file, the file can be neither removed nor replaced.
//
//   file_holder.exe FILE FLAG_FILE LONGEST_MILLISECONDS
//
// Creates FLAG_FILE once FILE is open, so the test knows the hold has
// begun, and lets go when the test removes FLAG_FILE, or after the longest
// time, so it never outlives a test that failed. Status 0 once it has let
// go; 1 when FILE could not be opened.

#include <windows.h>

#include <cwchar>

namespace {

bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const wchar_t* target = argv[1];
  const wchar_t* flag = argv[2];
  const ULONGLONG longest = std::wcstoull(argv[3], nullptr, 10);
  const HANDLE held = CreateFileW(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  const HANDLE flagFile =
      CreateFileW(flag, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (flagFile == INVALID_HANDLE_VALUE) return 3;
  CloseHandle(flagFile);
  // Short pauses: the writer being held up retries only for a moment.
  const ULONGLONG start = GetTickCount64();
  while (exists(flag) && GetTickCount64() - start < longest) Sleep(2);
  CloseHandle(held);
  return 0;
}
