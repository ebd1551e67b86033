#pragma once

#include <string>
#include <vector>

namespace app {

// The separator put between the folder and an entry's name.
#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// The folder text with one path delimiter at its end (added when missing; a "/" there becomes
// the delimiter).
std::string WithTrailingDelimiter(const std::string& folder);

// The full paths of every entry of folder whose name matches "*.xml" regardless of letter case,
// whatever its kind or attributes (hidden files, folders, links), in ordinal case-insensitive
// name order. Empty when the folder is missing, unreadable or holds no such entry.
std::vector<std::string> ListInvoiceFiles(const std::string& folder);

}  // namespace app
