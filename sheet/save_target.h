#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace sheet {

// The file that a save to a path writes: the path itself, or the file its symbolic links lead
// to, so that the links stay links.
struct SaveTarget {
  // Where the new file goes.
  std::string file;
  // The file standing there now, links followed; nullopt when there is none yet.
  std::optional<struct stat> existing;
};

// Follows the symbolic links at path to the file a save replaces; a dangling link leads to the
// name it points at. Raises Erro naming path and the reason when the links cannot be followed
// (a loop, a folder that may not be searched) or when what stands there may not be replaced by a
// report (see SaveTargetRefusal). A missing folder is not detected here: creating the file is.
SaveTarget FindSaveTarget(const std::string& path);

// Why a report may not be saved over what stands at path (a folder, a device, a FIFO, a socket,
// a read-only or an immutable file, a link loop), in Portuguese; nullopt when nothing stands there
// or a regular file the report may replace does.
std::optional<std::string> SaveTargetRefusal(const std::string& path);

// True when the file at path carries the system's immutable or append-only attribute, which
// forbids replacing it even to root; false when it does not or cannot be asked.
bool IsProtectedFile(const std::string& path);

// The reason given when a file may not be replaced because IsProtectedFile holds.
std::string ProtectedFileReason();

}  // namespace sheet
