#include "sheet/server/pending_file_removal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace sheet {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The folder, held open so that the removal acts on the one the save made its file in.
int heldFolder = -1;

// What the handler reads: plain storage and lock-free atomics only, as a handler may touch
// nothing else. The folder is -1 while the name is being changed or nothing is pending.
std::atomic<int> pendingFolder{-1};
char pendingName[NAME_MAX + 1];
std::array<struct sigaction, kSignals.size()> previousActions;
std::array<bool, kSignals.size()> takenOver;

extern "C" void RemovePendingAndDie(int signalNumber) {
  const int folder = pendingFolder.load();
  if (folder >= 0) {
    ::unlinkat(folder, pendingName, 0);
  }
  // The action was reset to the default on entry; the signal, blocked while this runs, ends the
  // process as soon as the handler returns.
  ::raise(signalNumber);
}

}  // namespace

void PendingFileRemoval::TakeOver(const std::string& folder) {
  pendingFolder.store(-1);
  heldFolder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    takenOver[i] = false;
    if (::sigaction(kSignals[i], nullptr, &previousActions[i]) != 0 ||
        (previousActions[i].sa_flags & SA_SIGINFO) != 0 ||
        previousActions[i].sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    takenOver[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void PendingFileRemoval::GiveBack() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (takenOver[i]) {
      ::sigaction(kSignals[i], &previousActions[i], nullptr);
    }
  }
  pendingFolder.store(-1);
  if (heldFolder >= 0) {
    ::close(heldFolder);
    heldFolder = -1;
  }
}

void PendingFileRemoval::Mark(const std::string& name) {
  pendingFolder.store(-1);
  if (heldFolder < 0 || name.size() >= sizeof pendingName) {
    return;
  }
  std::memcpy(pendingName, name.c_str(), name.size() + 1);
  pendingFolder.store(heldFolder);
}

void PendingFileRemoval::Unmark() {
  pendingFolder.store(-1);
}

}  // namespace sheet
