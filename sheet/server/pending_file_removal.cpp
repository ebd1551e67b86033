#include "sheet/server/pending_file_removal.h"

#include <atomic>

namespace sheet {
namespace {

std::atomic<bool> installed{false};

}  // namespace

PendingFileRemoval::PendingFileRemoval(const std::string& folder)
    : owner_(!installed.exchange(true)) {
  if (!owner_) {
    return;
  }
  try {
    TakeOver(folder);
  } catch (...) {
    // No destructor runs for a constructor that throws: the next save may own the signals.
    installed.store(false);
    throw;
  }
}

PendingFileRemoval::~PendingFileRemoval() {
  if (owner_) {
    GiveBack();
    installed.store(false);
  }
}

void PendingFileRemoval::Watch(const std::string& name) {
  if (owner_) {
    Mark(name);
  }
}

void PendingFileRemoval::Clear() {
  if (owner_) {
    Unmark();
  }
}

}  // namespace sheet
