#pragma once

#include <string>

#include "app/core/notice.h"

namespace app {

// What the system says of an invoice folder whose listing gave no XML file.
enum class FolderState { kListable, kMissing, kNotAFolder, kAccessDenied, kUnreadable };

// A folder's state, with the system's failure code (errno on POSIX, GetLastError's on Windows)
// when it is kUnreadable; 0 otherwise.
struct FolderCheck {
  FolderState state = FolderState::kListable;
  unsigned long code = 0;
};

// Asks the system whether folder exists, is a folder and may be listed; one implementation per
// platform (folder_state_<platform>.cpp). An empty path is kMissing.
FolderCheck CheckFolder(const std::string& folder);

// The notice for a folder whose listing gave no XML file: "no XML file" when it is a folder that
// may be listed, otherwise what is wrong with it.
Notice EmptyListingNotice(const std::string& folder);

}  // namespace app
