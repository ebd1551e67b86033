#pragma once

#include <string>

namespace sheet {

// While one lives, a file that a save has named but not finished is removed when SIGINT, SIGTERM
// or SIGHUP ends the process (on Windows: Ctrl+C, Ctrl+Break or closing the console); the process
// then ends by the same signal, as it would have. Signals
// that the process ignores or handles itself keep their action: they do not end it here, and the
// save's own clean-up runs. One save at a time: a second instance watches nothing.
class PendingFileRemoval {
 public:
  // Takes over the three signals whose action is the default one.
  PendingFileRemoval();
  // Gives the signals their previous actions back.
  ~PendingFileRemoval();
  PendingFileRemoval(const PendingFileRemoval&) = delete;
  PendingFileRemoval& operator=(const PendingFileRemoval&) = delete;

  // From now on the entry name of the folder open as folderFd is the one to remove (on Windows,
  // which holds no folder open, name is the file's whole path and folderFd is unused); a name
  // too long for any folder entry is not watched.
  void Watch(int folderFd, const std::string& name);
  // Nothing is pending any more (the file was renamed into place or removed).
  void Clear();

 private:
  bool owner_ = false;
};

}  // namespace sheet
