#include <windows.h>

#include <atomic>

#include "sheet/server/pending_file_removal.h"
#include "base/wide_path_windows.h"

namespace sheet {
namespace {

// What the console's control handler reads, on a thread of its own: the path is complete
// whenever pending is true.
std::atomic<bool> installed{false};
std::atomic<bool> pending{false};
wchar_t pendingPath[32768];

BOOL WINAPI RemovePendingAndGoOn(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    if (pending.exchange(false)) {
      DeleteFileW(pendingPath);
    }
  }
  // The next handler, the system's own at last, ends the process as it would have.
  return FALSE;
}

}  // namespace

PendingFileRemoval::PendingFileRemoval() {
  if (installed.exchange(true)) {
    return;
  }
  owner_ = true;
  pending.store(false);
  SetConsoleCtrlHandler(RemovePendingAndGoOn, TRUE);
}

PendingFileRemoval::~PendingFileRemoval() {
  if (!owner_) {
    return;
  }
  SetConsoleCtrlHandler(RemovePendingAndGoOn, FALSE);
  pending.store(false);
  installed.store(false);
}

void PendingFileRemoval::Watch(int, const std::string& name) {
  if (!owner_) {
    return;
  }
  pending.store(false);
  const std::wstring wide = base::WidePath(name);
  if (wide.empty() || wide.size() >= sizeof pendingPath / sizeof pendingPath[0]) {
    return;
  }
  wide.copy(pendingPath, wide.size());
  pendingPath[wide.size()] = L'\0';
  pending.store(true);
}

void PendingFileRemoval::Clear() {
  if (owner_) {
    pending.store(false);
  }
}

}  // namespace sheet
