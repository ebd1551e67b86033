#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "app/core/folder_listing.h"

namespace app {

const char kPathDelimiter = '/';

std::vector<std::string> FolderEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(std::filesystem::path(folder), error);
  for (const std::filesystem::directory_iterator end; !error && entries != end;
       entries.increment(error)) {
    names.push_back(entries->path().filename().string());
  }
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
