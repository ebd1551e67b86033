#pragma once

#include <string>

#include "sheet/server/pending_file_removal.h"

namespace sheet {

// A new file that takes the place of a save's target only once complete, so that a failed or
// interrupted save leaves whatever was at the target untouched and nothing else behind. The target
// is the file that the path's symbolic links lead to; the links stay. The file replaced keeps its
// permission bits, and its owner and group where the process may set them. Until then the new file
// has no name where the file system offers that, so that nothing is left behind whatever ends the
// process, and a hidden temporary name in the target's folder elsewhere.
class ReplacementFile {
 public:
  // Creates the empty new file in the target's folder. Raises Error naming the path and the reason
  // when the target may not be replaced (see SaveTargetRefusal) or the folder is missing or cannot
  // be written.
  explicit ReplacementFile(std::string path);
  // Removes the new file unless it was committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // A path that opens the new file for writing (truncating it is allowed).
  const std::string& WritePath() const { return writePath_; }
  // The target's folder ("." for a bare file name), where related scratch files belong too.
  const std::string& Folder() const { return folder_; }
  // Flushes the new file to disk and puts it in the target's place. Raises Error naming the path
  // and the reason (a target that another program holds open, for one); the target is then
  // untouched.
  void Commit();

 private:
  void CreateNamed();
  std::string LinkUnnamed();
  void KeepOwnerAndMode() const;
  // errorNumber is errno on POSIX, GetLastError's code on Windows.
  [[noreturn]] void Fail(int errorNumber) const;

  std::string path_;         // as given, for the messages
  std::string destination_;  // the file replaced: path_ with its links followed
  std::string entry_;        // destination_'s name in its folder
  std::string folder_;
  int folderFd_ = -1;  // the folder, held open so that every step acts on the same one (POSIX)
  int fd_ = -1;        // the new file, while open (POSIX)
  std::string writePath_;
  std::string tempName_;  // the new file's hidden name; empty while it has none
  PendingFileRemoval pending_;
  bool committed_ = false;
};

}  // namespace sheet
