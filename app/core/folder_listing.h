#pragma once

#include <string>
#include <vector>

namespace app {

// The folder text with one path delimiter at its end (added when missing; a "/" there becomes
// the delimiter).
std::string WithTrailingDelimiter(const std::string& folder);

// The full paths of every entry of folder whose name matches "*.xml" regardless of letter case,
// whatever its kind or attributes (hidden files, folders, links), in ordinal case-insensitive
// name order. Empty when the folder is missing, unreadable or holds no such entry.
std::vector<std::string> ListInvoiceFiles(const std::string& folder);

// The system's part, one file per platform (folder_listing_<platform>.cpp):

// The separator put between the folder and an entry's name: "/", or "\" on Windows.
extern const char kPathDelimiter;

// The names of every entry of folder (files, folders, links, hidden ones alike) in the order the
// system gives them, "." and ".." left out; on Windows the long names only, never a short 8.3
// alias. Empty when the folder is missing, unreadable or empty.
std::vector<std::string> FolderEntryNames(const std::string& folder);

}  // namespace app
