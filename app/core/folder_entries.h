#pragma once

#include <string>
#include <vector>

namespace app {

// The names of every entry of folder (files, folders, links, hidden ones alike) in the order the
// system gives them, "." and ".." left out; on Windows the long names only, never a short 8.3
// alias. Empty when the folder is missing, unreadable or empty.
std::vector<std::string> FolderEntryNames(const std::string& folder);

}  // namespace app
