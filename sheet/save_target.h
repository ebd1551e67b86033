#pragma once

#include <optional>
#include <string>

namespace sheet {

// The file that a save to path writes: path itself, or the file its symbolic links lead to (a
// dangling link: the name it points at), so that the links stay links. Raises Error naming path and
// the reason when the links cannot be followed or what stands there may not be replaced (a
// folder, a device, a FIFO, a socket, a read-only or an immutable file, a link loop); a missing
// folder is left to the creation of the file, which names it.
std::string FindSaveTarget(const std::string& path);

// Why a save to path would fail before a byte is written, in Portuguese: what FindSaveTarget
// refuses, a file name that is blank (spaces only), and a folder that is missing, is not a folder
// or may not be written to (where the system tells without a file being made). nullopt when none
// of these is found; the save may still fail for reasons only writing finds (a full disk).
std::optional<std::string> SaveRefusal(const std::string& path);

// True when the file at path carries the system's immutable or append-only attribute, which
// forbids replacing it even to root; false when it does not or cannot be asked (always on
// Windows, which has no such attribute).
bool IsProtectedFile(const std::string& path);

// The reason given when a file may not be replaced because IsProtectedFile holds.
std::string ProtectedFileReason();

// What each platform's file (save_target_<platform>.cpp) may find at a report path;
// save_target.cpp words it.
enum class TargetProblem {
  Folder,
  Device,
  Fifo,
  Socket,
  NotRegularFile,
  ReadOnly,
  Protected,
  NotText,
  SystemFailure,
};

// A refusal, with the system's failure code (errno on POSIX, GetLastError's on Windows) when the
// problem is a SystemFailure; 0 otherwise.
struct TargetRefusal {
  TargetProblem problem;
  unsigned long code = 0;
};

// The file a save to path writes, or why it may not; file is empty when refused.
struct LocatedTarget {
  std::string file;
  std::optional<TargetRefusal> refusal;
};

// Where a save to path goes, as FindSaveTarget describes; one implementation per platform.
LocatedTarget LocateSaveTarget(const std::string& path);

// Why no new file may be made in folder, as far as the system tells without making one: missing,
// not a folder, read-only; nullopt otherwise. One implementation per platform.
std::optional<TargetRefusal> FolderRefusal(const std::string& folder);

}  // namespace sheet
