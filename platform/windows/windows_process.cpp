#include "platform/windows/windows_process.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <atomic>
#include <chrono>

#include "text/windows_text.h"

namespace platform::windows {

namespace {

bool hasEnded(HANDLE process) { return WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

// The id of the process that created this one, from a snapshot of the
// system's processes; 0 when the snapshot cannot be had.
DWORD parentProcessId() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD self = GetCurrentProcessId(), parent = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent;
}

// The parent's id may already name another process, started after the
// parent ended: one that started later than this process is not the parent.
bool startedAfterThisProcess(HANDLE process) {
  FILETIME created, exited, kernel, user, ownCreated;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
  if (!GetProcessTimes(GetCurrentProcess(), &ownCreated, &exited, &kernel, &user)) return false;
  return CompareFileTime(&created, &ownCreated) > 0;
}

// The wait on one process. Its callback may run before the registering
// thread has stored the wait's handle, so whichever of the two comes second
// ends the wait and frees it.
struct Waiting {
  HANDLE process;
  std::function<void()> ended;
  HANDLE wait = nullptr;
  std::atomic<int> arrivals = 0;
};

void arrive(Waiting* waiting) {
  if (waiting->arrivals.fetch_add(1) == 0) return;
  // This form does not wait for the callback, which may be the caller.
  UnregisterWaitEx(waiting->wait, nullptr);
  CloseHandle(waiting->process);
  delete waiting;
}

void CALLBACK processEnded(void* context, BOOLEAN) {
  auto* waiting = static_cast<Waiting*>(context);
  waiting->ended();
  arrive(waiting);
}

}  // namespace

std::int64_t processId() { return GetCurrentProcessId(); }

bool canSignal(std::int64_t pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
  if (!process) return false;
  bool running = !hasEnded(process);
  CloseHandle(process);
  return running;
}

bool notifyWhenProcessEnds(std::int64_t pid, std::function<void()> ended) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
  if (!process) return false;
  if (hasEnded(process)) {
    CloseHandle(process);
    return false;
  }
  auto* waiting = new Waiting{process, std::move(ended)};
  if (!RegisterWaitForSingleObject(&waiting->wait, process, processEnded, waiting, INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    CloseHandle(process);
    delete waiting;
    return false;
  }
  arrive(waiting);
  return true;
}

// TerminateProcess rather than ExitProcess: ExitProcess runs the DLLs'
// detach handlers and the C runtime's exit functions, which may wait on the
// threads the web view and the watches still run; the helper asks for an
// end without clean-up, and every file it writes is complete at each moment.
void exitNow() {
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);  // not reached: TerminateProcess on the process itself does not return
}

std::string currentDirectory() {
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  length = GetCurrentDirectoryW(length, path.data());
  path.resize(length);
  return text::toUtf8(path);
}

std::string localAppData() {
  PWSTR path = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)))
    result = text::toUtf8(path);
  CoTaskMemFree(path);
  return result;
}

double secondsSince1970() {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LaunchingParent::LaunchingParent() {
  DWORD pid = parentProcessId();
  if (pid == 0) return;
  parent_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (parent_ && startedAfterThisProcess(parent_)) {
    CloseHandle(parent_);
    parent_ = nullptr;
  }
}

LaunchingParent::~LaunchingParent() {
  if (parent_) CloseHandle(parent_);
}

bool LaunchingParent::gone() const { return !parent_ || hasEnded(parent_); }

}  // namespace platform::windows
