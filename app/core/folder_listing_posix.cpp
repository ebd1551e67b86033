#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "app/core/folder_listing.h"

namespace app {

const char kPathDelimiter = '/';

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* const entries = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (entries == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      names.emplace_back(name);
    }
  }
  ::closedir(entries);
  return names;
}

EntryKind KindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return EntryKind::kMissing;
  }
  if (S_ISDIR(info.st_mode)) {
    return EntryKind::kFolder;
  }
  return S_ISREG(info.st_mode) ? EntryKind::kRegularFile : EntryKind::kOther;
}

}  // namespace app
