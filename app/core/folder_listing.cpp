#include "app/core/folder_listing.h"

#include <algorithm>
#include <string_view>

#include "base/ascii.h"

namespace app {

bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(),
                    [](char a, char b) { return base::AsciiUpper(a) == base::AsciiUpper(b); });
}

// The order in which the invoice folder's own file system lists names on the desktop this tool
// comes from, so that a report lists the same folder in the same order everywhere.
bool ListingOrderLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(base::AsciiUpper(x)) <
           static_cast<unsigned char>(base::AsciiUpper(y));
  });
}

std::string WithTrailingDelimiter(const std::string& folder) {
  // Windows takes "/" for "\\" as well, so a folder typed with either ends in the same one.
  if (!folder.empty() && (folder.back() == kPathDelimiter || folder.back() == '/')) {
    std::string ended = folder;
    ended.back() = kPathDelimiter;
    return ended;
  }
  return folder + kPathDelimiter;
}

std::vector<std::string> InvoiceFileNames(const std::string& folder) {
  std::vector<std::string> names = FolderEntryNames(folder);
  std::erase_if(names, [](const std::string& name) { return !HasExtension(name, ".xml"); });
  std::sort(names.begin(), names.end(), ListingOrderLess);
  return names;
}

std::vector<std::string> ListInvoiceFiles(const std::string& folder) {
  const std::string prefix = WithTrailingDelimiter(folder);
  std::vector<std::string> paths;
  for (const std::string& name : InvoiceFileNames(folder)) {
    paths.push_back(prefix + name);
  }
  return paths;
}

}  // namespace app
