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
  // Each name with its upper-case form, made once: comparing those as bytes is what
  // ListingOrderLess does letter by letter, so the sort gives the very same order, at a fraction
  // of the cost on names that share their first thirty digits.
  struct KeyedName {
    std::string key;
    std::string name;
  };
  std::vector<KeyedName> keyed;
  for (std::string& name : FolderEntryNames(folder)) {
    if (HasExtension(name, ".xml")) {
      std::string key = name;
      for (char& c : key) {
        c = base::AsciiUpper(c);
      }
      keyed.push_back({std::move(key), std::move(name)});
    }
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const KeyedName& a, const KeyedName& b) { return a.key < b.key; });
  std::vector<std::string> names;
  names.reserve(keyed.size());
  for (KeyedName& entry : keyed) {
    names.push_back(std::move(entry.name));
  }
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
