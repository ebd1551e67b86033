#include <windows.h>

#include <atomic>

#include "base/wide_path_windows.h"
#include "sheet/server/pending_file_removal.h"

namespace sheet {
namespace {

// What the console's control handler reads, on a thread of its own: the path is complete
// whenever pending is true.
std::atomic<bool> pending{false};
wchar_t pendingPath[32768];
constexpr std::size_t kPathCapacity = sizeof pendingPath / sizeof pendingPath[0];

// How much of pendingPath the folder takes, its separator included; 0 when no folder is held.
std::size_t folderLength = 0;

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

void PendingFileRemoval::TakeOver(const std::string& folder) {
  pending.store(false);
  folderLength = 0;
  std::wstring prefix = base::WidePath(folder);
  if (!prefix.empty() && prefix.back() != L'\\' && prefix.back() != L'/') {
    prefix += L'\\';
  }
  if (!prefix.empty() && prefix.size() < kPathCapacity) {
    prefix.copy(pendingPath, prefix.size());
    folderLength = prefix.size();
  }
  SetConsoleCtrlHandler(RemovePendingAndGoOn, TRUE);
}

void PendingFileRemoval::GiveBack() {
  SetConsoleCtrlHandler(RemovePendingAndGoOn, FALSE);
  pending.store(false);
}

void PendingFileRemoval::Mark(const std::string& name) {
  pending.store(false);
  const std::wstring wide = base::WidePath(name);
  if (folderLength == 0 || wide.empty() || folderLength + wide.size() >= kPathCapacity) {
    return;
  }
  wide.copy(pendingPath + folderLength, wide.size());
  pendingPath[folderLength + wide.size()] = L'\0';
  pending.store(true);
}

void PendingFileRemoval::Unmark() {
  pending.store(false);
}

}  // namespace sheet
