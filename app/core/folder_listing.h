#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The folder text with one path delimiter at its end (added when missing; a "/" there becomes
// the delimiter).
std::string WithTrailingDelimiter(const std::string& folder);

// The full paths of every entry of folder whose name matches "*.xml" regardless of letter case,
// whatever its kind or attributes (hidden files, folders, links), in ordinal case-insensitive
// name order. Empty when the folder is missing, unreadable or holds no such entry.
std::vector<std::string> ListInvoiceFiles(const std::string& folder);

// The names of those entries, in the same order; empty as ListInvoiceFiles is.
std::vector<std::string> InvoiceFileNames(const std::string& folder);

// True when name ends in extension (".xml", ".zip") regardless of ASCII letter case; false for
// a name shorter than it.
bool HasExtension(std::string_view name, std::string_view extension);

// The listing's order of names: ordinal, ignoring ASCII letter case.
bool ListingOrderLess(const std::string& a, const std::string& b);

// The system's part, one file per platform (folder_listing_<platform>.cpp):

// The separator put between the folder and an entry's name: "/", or "\" on Windows.
extern const char kPathDelimiter;

// The names of every entry of folder (files, folders, links, hidden ones alike) in the order the
// system gives them, "." and ".." left out; on Windows the long names only, never a short 8.3
// alias. Empty when the folder is missing, unreadable or empty.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// What stands at a path, links followed.
enum class EntryKind {
  kMissing,
  kFolder,
  kRegularFile,
  kOther,
};

// The kind of what stands at path, links followed; kMissing when nothing does or the system
// cannot tell (a dangling link, a link loop).
EntryKind KindOf(const std::string& path);

}  // namespace app
