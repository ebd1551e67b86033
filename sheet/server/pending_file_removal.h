#pragma once

#include <string>

namespace sheet {

// While one lives, a file that a save has named but not finished is removed when SIGINT, SIGTERM
// or SIGHUP ends the process (on Windows: Ctrl+C, Ctrl+Break or closing the console); the process
// then ends by the same signal, as it would have. Signals that the process ignores or handles
// itself keep their action: they do not end it here, and the save's own clean-up runs. One save at
// a time: a second instance watches nothing.
class PendingFileRemoval {
 public:
  // Takes over the three signals whose action is the default one, for files in folder (the path
  // of the folder where the save makes its new file). A folder that cannot be held leaves
  // nothing watched.
  explicit PendingFileRemoval(const std::string& folder);
  // Gives the signals their previous actions back.
  ~PendingFileRemoval();
  PendingFileRemoval(const PendingFileRemoval&) = delete;
  PendingFileRemoval& operator=(const PendingFileRemoval&) = delete;

  // From now on the entry name of the folder is the one to remove; a name too long for a folder
  // entry (on Windows: for a path) is not watched.
  void Watch(const std::string& name);
  // Nothing is pending any more (the file was renamed into place or removed).
  void Clear();

 private:
  // The system calls, one file per platform (pending_file_removal_<platform>.cpp); only the one
  // instance that owns the signals makes them, and the state they share with the handler is that
  // file's own.

  // Holds folder and installs the handler.
  static void TakeOver(const std::string& folder);
  // Uninstalls the handler and lets the folder go.
  static void GiveBack();
  // Makes name, in the folder held, the file the handler removes.
  static void Mark(const std::string& name);
  // Leaves the handler nothing to remove.
  static void Unmark();

  bool owner_ = false;
};

}  // namespace sheet
