#pragma once

#include <memory>
#include <optional>
#include <string>

namespace sheet {

// A new file that takes the place of a save's target only once complete, so that a failed or
// interrupted save leaves whatever was at the target untouched and nothing else behind. The target
// is the file that the path's symbolic links lead to; the links stay. The file replaced keeps its
// permission bits, and its owner and group where the process may set them. Until then the new file
// has no name where the file system offers that, so that nothing is left behind whatever ends the
// process, and a hidden temporary name in the target's folder elsewhere; such names that a process
// no longer running left behind (killed during its save) are removed by the next save there. A
// write cut short by the system's file size limit fails the save instead of ending the process.
class ReplacementFile {
 public:
  // Creates the empty new file in the target's folder. Raises Error naming the path and the reason
  // when the target may not be replaced (see FindSaveTarget) or the folder is missing or cannot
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
  // The system calls, one file per platform (replacement_file_<platform>.cpp): Commit and these.

  // The folder and the new file as the system holds them, and who removes the new file when a
  // signal ends the process.
  struct System;
  // Removes the new file unless it was committed, and lets go of what the system holds.
  struct SystemCloser {
    void operator()(System* system) const;
  };
  // The file that a save to path replaces (see FindSaveTarget), named as every later step names
  // it. Raises Error as FindSaveTarget does.
  static std::string Target(const std::string& path);
  // Makes the empty new file in folder_ and sets writePath_. Raises Error naming path_.
  void Create();
  // This process's number, which keeps its scratch names apart from another's.
  static unsigned long ProcessNumber();

  // A new hidden name for the new file, which no other save running meanwhile uses: it holds the
  // process's number and a count (replacement_file.cpp).
  static std::string TempName();
  // The process number in a name that TempName makes; nullopt for any other name.
  static std::optional<unsigned long> TempNameOwner(const std::string& name);
  // Removes from folder_ every entry named as TempName names them whose process is no longer
  // running; failures are left alone, as the entries are only clutter.
  void RemoveLeftovers();

  std::string path_;         // as given, for the messages
  std::string destination_;  // the file replaced: path_ with its links followed
  std::string entry_;        // destination_'s name in its folder
  std::string folder_;
  std::string writePath_;
  std::unique_ptr<System, SystemCloser> system_;
};

}  // namespace sheet
